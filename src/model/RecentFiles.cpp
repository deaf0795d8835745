/*
 * Keeps a most-recently-used list as one joined string in the settings. A change reads the stored
 * text, edits the list and writes it back whole, so the object holds no copy that could go stale,
 * just the value name derived from the program folder at construction.
 */
#include "model/RecentFiles.h"

#include "common/Settings.h"
#include "common/SettingsKeys.h"

#include <QCryptographicHash>
#include <QDir>

namespace zarvo {

namespace {
const QChar kSeparator = QLatin1Char('/');
}

RecentFiles::RecentFiles(Settings& settings, const QString& programFolder)
    : m_settings(settings), m_valueName(valueName(programFolder)) {}

QString RecentFiles::valueName(const QString& programFolder) {
    // One program folder is one set of names; the path itself, with its separators, is no
    // value name.
    const QByteArray path = QDir::cleanPath(QDir(programFolder).absolutePath()).toUtf8();
    return keys::kRecentFiles + QLatin1Char('_') +
           QString::fromLatin1(
               QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(12));
}

QStringList RecentFiles::names() const {
    QStringList names = m_settings.readText(keys::kZarvo, m_valueName, QString())
                            .split(kSeparator, Qt::SkipEmptyParts);
    // Duplicates go before the cut, so that they do not use up places among the kMax.
    names.removeDuplicates();
    return names.mid(0, kMax);
}

bool RecentFiles::opened(const QString& name) {
    // A name holding the separator would come back as two names at the next read.
    if (name.isEmpty() || name.contains(kSeparator)) return true;
    QStringList list = names();
    list.removeAll(name);
    list.prepend(name);
    return write(list.mid(0, kMax));
}

bool RecentFiles::remove(const QString& name) {
    QStringList list = names();
    if (list.removeAll(name) == 0) return true;
    return write(list);
}

bool RecentFiles::write(const QStringList& names) {
    return m_settings.writeText(keys::kZarvo, m_valueName, names.join(kSeparator));
}

}  // namespace zarvo
