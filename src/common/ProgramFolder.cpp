/*
 * Chooses the folder for the program's data, creates it when missing and returns it clean with one
 * trailing slash; databasePath only joins a name to a folder and creates nothing.
 */
#include "common/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cerrno>

namespace zarvo {

namespace {
QString withSlash(QString path) {
    path = QDir::cleanPath(path);
    // cleanPath strips a trailing slash except from the root, which must not get a second one.
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}
}  // namespace

QString resolveProgramFolder(const QString& home, const QString& executableDir) {
    QString folder;
    if (!home.isEmpty()) {
        folder = QDir(home).absolutePath();
    } else if (!executableDir.isEmpty() && QDir(executableDir).exists(QStringLiteral("Database"))) {
        folder = executableDir;
    } else {
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
        folder = data + QStringLiteral("/Lumaro/Zarvo");
        makePrivateFolder(folder);
        return withSlash(folder);
    }
    QDir().mkpath(folder);
    return withSlash(folder);
}

bool makePrivateFolder(const QString& folder) {
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(clean).isDir()) return true;
    const QString parent = QFileInfo(clean).path();
    // Parents come first, as mkdir makes one level only; the root is its own parent and ends the
    // recursion.
    if (parent != clean && !makePrivateFolder(parent)) return false;
    const QByteArray native = QFile::encodeName(clean);
    // Another process may have made the folder since the test above, which counts as success if it
    // is a directory.
    if (::mkdir(native.constData(), 0700) != 0) return errno == EEXIST && QFileInfo(clean).isDir();
    // The umask may have taken more than group and others' bits.
    return ::chmod(native.constData(), 0700) == 0;
}

QString databasePath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("Database/MMZarvo.db"));
}

}  // namespace zarvo
