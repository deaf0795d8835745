/*
 * Decides whether a configuration name can serve as a folder beside the program's own entries. The
 * message function tests the path-component rule first and the reserved names second, and turns
 * the first failure into a translated text. The reserved test reads the entry list on each call,
 * so an entry added there is refused from then on. No state is kept and the disk is not consulted.
 */
#include "model/ConfigNames.h"

#include "model/HostBackupNames.h"
#include "model/SiteArchive.h"

#include <QCoreApplication>

namespace zarvo {

// An empty name passes, since the loop finds nothing to refuse; a caller that needs a text must
// test for that itself.
bool isSinglePathComponent(const QString& name) {
    if (name == QStringLiteral(".") || name == QStringLiteral("..")) return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\')) return false;
        if (c.category() == QChar::Other_Control) return false;
    }
    return true;
}

QStringList programFolderEntries() {
    return {
        QStringLiteral("Database"),
        kHostBackupFolder,
        kSitePiecesFolder,
        QStringLiteral("set.txt"),
        QStringLiteral("simulated-host.json"),
        QStringLiteral("simulated-host.json.lock"),
        QStringLiteral("simulated-host.json.damaged"),
        QStringLiteral("simulated-host.json.table"),
        // A portable install: the programs and their data beside the database.
        QStringLiteral("zarvo"),
        QStringLiteral("zarvo-cli"),
        QStringLiteral("help"),
        QStringLiteral("translations"),
    };
}

bool isReservedConfigName(const QString& name) {
    if (name.startsWith(QLatin1Char('.'))) return true;
    // The simulated host's table, one file for each generation.
    if (name.startsWith(QStringLiteral("simulated-host.json.table-"), Qt::CaseInsensitive))
        return true;
    // Whole names are compared: "Help" matches the entry "help", while a name that merely begins
    // with an entry does not match here.
    return programFolderEntries().contains(name, Qt::CaseInsensitive);
}

QString unsafeConfigNameMessage(const QString& name) {
    if (name.isEmpty()) return {};
    if (!isSinglePathComponent(name))
        return QCoreApplication::translate("ConfigNames",
                                           "文件名称不能包含 / \\ 或控制字符，也不能是 . 或 ..！");
    if (isReservedConfigName(name))
        return QCoreApplication::translate("ConfigNames", "“%1”是程序自用的名称，请换一个名称！")
            .arg(name);
    return {};
}

}  // namespace zarvo
