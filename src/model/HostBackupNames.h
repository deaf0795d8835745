#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace zarvo {

// The files of the host's backups under the program folder's backups/: one JSON table file
// each, named "YYYYMMDD-HHMMSS[.N][-SERIAL].json" after the time it was taken (N counts
// backups taken within the same second) and the host's USB serial string, where it has one.
struct HostBackupName {
    QString fileName;
    QDateTime taken;
    QString serial;  // only letters and digits; empty for a host without one

    // The file name for a backup taken at taken from the host with serialNumber; the serial
    // keeps its letters and digits only. sequence > 1 tells apart backups of the same second.
    static QString make(const QDateTime& taken, const QString& serialNumber, int sequence = 1);
    // The backup a file name names; nothing for any other file.
    static std::optional<HostBackupName> parse(const QString& fileName);
};

inline const QString kHostBackupFolder = QStringLiteral("backups");
inline constexpr int kHostBackupsKept = 50;
inline constexpr int kHostBackupMinAgeDays = 30;

// The backups to delete among fileNames (other files are never named): of each host's, all
// but the newest kept, and of those only the ones older than minAgeDays at now.
QStringList expiredHostBackups(const QStringList& fileNames, const QDateTime& now,
                               int kept = kHostBackupsKept, int minAgeDays = kHostBackupMinAgeDays);

}  // namespace zarvo
