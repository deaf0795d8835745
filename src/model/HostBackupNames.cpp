/*
 * Builds backup file names, reads them back and picks the ones to delete. parse has to accept what
 * make produces, so the stamp format, the optional number and the serial's character set must
 * change in both together.
 */
#include "model/HostBackupNames.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace zarvo {

namespace {
const QString kStampFormat = QStringLiteral("yyyyMMdd-HHmmss");
}

QString HostBackupName::make(const QDateTime& taken, const QString& serialNumber, int sequence) {
    QString serial;
    for (const QChar c : serialNumber)
        if (c.isLetterOrNumber() && c.unicode() < 128) serial += c;
    QString name = taken.toString(kStampFormat);
    if (sequence > 1) name += QLatin1Char('.') + QString::number(sequence);
    if (!serial.isEmpty()) name += QLatin1Char('-') + serial;
    return name + QStringLiteral(".json");
}

std::optional<HostBackupName> HostBackupName::parse(const QString& fileName) {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{8}-\\d{6})(?:\\.\\d+)?(?:-([A-Za-z0-9]+))?\\.json$"));
    const QRegularExpressionMatch m = pattern.match(fileName);
    if (!m.hasMatch()) return std::nullopt;
    const QDateTime taken = QDateTime::fromString(m.captured(1), kStampFormat);
    // Digits in the right places can still name no real time, such as month 13.
    if (!taken.isValid()) return std::nullopt;
    return HostBackupName{fileName, taken, m.captured(2)};
}

QStringList expiredHostBackups(const QStringList& fileNames, const QDateTime& now, int kept,
                               int minAgeDays) {
    QHash<QString, std::vector<HostBackupName>> byHost;
    for (const QString& f : fileNames) {
        // Backups without a serial share the empty key and so count as one host's.
        if (const auto b = HostBackupName::parse(f)) byHost[b->serial].push_back(*b);
    }
    const QDateTime oldestKept = now.addDays(-minAgeDays);
    QStringList out;
    for (auto& backups : byHost) {
        std::sort(backups.begin(), backups.end(),
                  [](const HostBackupName& a, const HostBackupName& b) {
                      return a.taken != b.taken ? a.taken > b.taken : a.fileName > b.fileName;
                  });
        // With kept 50 and 53 backups, newest first, only indexes 50 to 52 can expire. A negative
        // kept counts as 0, since the cast would turn it into a huge index.
        for (size_t i = static_cast<size_t>(std::max(kept, 0)); i < backups.size(); ++i) {
            if (backups[i].taken < oldestKept) out << backups[i].fileName;
        }
    }
    // QHash iterates in no fixed order; sorting makes the result repeatable.
    out.sort();
    return out;
}

}  // namespace zarvo
