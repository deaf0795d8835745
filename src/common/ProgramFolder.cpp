#include "common/ProgramFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace zarvo {

namespace {
QString withSlash(QString path) {
    path = QDir::cleanPath(path);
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
    }
    QDir().mkpath(folder);
    return withSlash(folder);
}

QString databasePath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("Database/MMZarvo.db"));
}

}  // namespace zarvo
