#include "operations/ConfigFileManagement.h"

#include "model/ConfigFileLock.h"
#include "model/ConfigNames.h"
#include "model/CreateDialogLogic.h"
#include "operations/ConfigFiles.h"
#include "operations/Workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace zarvo {

namespace {

// The lock of every name a change touches, held until the change is done.
class NameLocks {
public:
    explicit NameLocks(Workspace& ws) : m_ws(ws) {}

    // False, with the refusal shown, when name is open here or in another window.
    bool take(const QString& name) {
        auto lock = std::make_unique<ConfigFileLock>(m_ws.programFolder);
        if (name == m_ws.currentName() || m_ws.file.isHeldHere(name) || !lock->acquire(name)) {
            m_ws.prompter.show(kFileInUseMessage, kFileInUseTitle, MsgIcon::Error);
            return false;
        }
        m_locks.push_back(std::move(lock));
        return true;
    }

private:
    Workspace& m_ws;
    std::vector<std::unique_ptr<ConfigFileLock>> m_locks;
};

QString voiceFolder(const Workspace& ws, const QString& name) {
    return ws.programFolder + name;
}

// The name dialog's checks of a new name, and no folder of that name beside the program.
bool acceptNewName(Workspace& ws, const QString& newName) {
    CreateDialogLogic names(CreateDialogLogic::Mode::New, ws.programFolder, ws.prompter, &ws.store);
    names.start();
    if (!names.databaseOpen()) return false;
    names.setNameBox(newName);
    if (!names.confirm()) return false;
    if (QFileInfo(voiceFolder(ws, newName)).exists()) {
        ws.prompter.show(
            QCoreApplication::translate("ConfigFileManagement", "文件夹 %1 已存在，请换一个名称！")
                .arg(voiceFolder(ws, newName)),
            kAppTitle, MsgIcon::Error);
        return false;
    }
    return true;
}

// A name the program uses itself, held by an older database, has no voice folder of its own:
// the entry of that name is the program's, and stays where it is.
bool hasVoiceFolder(const Workspace& ws, const QString& name) {
    if (isReservedConfigName(name)) return false;
    const QFileInfo info(voiceFolder(ws, name));
    return info.isDir() && !info.isSymLink();
}

// A free path beside the program folder's entries for a folder on its way in or out; hidden,
// so that no listing takes it for a configuration file.
QString sparePath(const Workspace& ws, const QString& purpose) {
    QTemporaryDir spare(ws.programFolder + QStringLiteral(".") + purpose +
                        QStringLiteral("-XXXXXX"));
    if (!spare.isValid()) return {};
    spare.setAutoRemove(false);
    QDir().rmdir(spare.path());
    return spare.path();
}

// Copies the folder from into to (which must not exist), files and subfolders. A link is left
// out rather than followed out of the folder.
bool copyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink()) continue;
        const QString target = to + QLatin1Char('/') + source.relativeFilePath(info.filePath());
        const bool ok = info.isDir() ? QDir().mkpath(target) : QFile::copy(info.filePath(), target);
        if (!ok) return false;
    }
    return true;
}

void reportFolderFailure(Workspace& ws, const QString& folder) {
    ws.prompter.show(QCoreApplication::translate("ConfigFileManagement",
                                                 "文件夹 %1 无法修改，配置文件保持不变。")
                         .arg(folder),
                     kAppTitle, MsgIcon::Error);
}

// Runs change in one transaction, then move (the folder's half of the change) and commits.
// When the commit fails, undo puts the folder back. False, with the failure shown and the store
// as it was, when any part fails.
template <typename Change, typename Move, typename Undo>
bool changeTogether(Workspace& ws, Change change, Move move, Undo undo) {
    if (!ws.store.beginTransaction() || !change()) {
        ws.store.rollback();
        ws.reportStoreFailure();
        return false;
    }
    if (!move()) {
        ws.store.rollback();
        return false;
    }
    if (!ws.store.commit()) {
        ws.store.rollback();
        undo();
        ws.reportStoreFailure();
        return false;
    }
    return true;
}

}  // namespace

bool requireConfigFile(Workspace& ws, const QString& name) {
    if (ws.store.ListFileNames().contains(name)) return true;
    ws.prompter.show(
        QCoreApplication::translate("ConfigFileManagement", "配置文件 %1 不存在。").arg(name),
        kAppTitle, MsgIcon::Error);
    return false;
}

bool RenameConfigFile(Workspace& ws, const QString& name, const QString& newName) {
    if (!requireConfigFile(ws, name) || !acceptNewName(ws, newName)) return false;
    NameLocks locks(ws);
    if (!locks.take(name) || !locks.take(newName)) return false;

    const bool folder = hasVoiceFolder(ws, name);
    const QString from = voiceFolder(ws, name), to = voiceFolder(ws, newName);
    const bool done = changeTogether(
        ws, [&] { return ws.store.RenameFileRows(name, newName); },
        [&] {
            if (!folder || QDir().rename(from, to)) return true;
            reportFolderFailure(ws, from);
            return false;
        },
        [&] {
            if (folder) QDir().rename(to, from);
        });
    if (done)
        ws.prompter.show(
            QCoreApplication::translate("ConfigFileManagement", "配置文件 %1 已改名为 %2。")
                .arg(name, newName),
            kAppTitle);
    return done;
}

bool CopyConfigFile(Workspace& ws, const QString& name, const QString& newName) {
    if (!requireConfigFile(ws, name) || !acceptNewName(ws, newName)) return false;
    NameLocks locks(ws);
    if (!locks.take(name) || !locks.take(newName)) return false;

    const QString from = voiceFolder(ws, name), to = voiceFolder(ws, newName);
    // The copy is made aside and renamed into place, so the new name never has half a folder.
    QString spare;
    if (hasVoiceFolder(ws, name)) {
        spare = sparePath(ws, QStringLiteral("copy"));
        if (spare.isEmpty() || !copyFolder(from, spare)) {
            if (!spare.isEmpty()) QDir(spare).removeRecursively();
            reportFolderFailure(ws, to);
            return false;
        }
    }
    const bool done = changeTogether(
        ws, [&] { return ws.store.CopyFileRows(name, newName); },
        [&] {
            if (spare.isEmpty() || QDir().rename(spare, to)) return true;
            QDir(spare).removeRecursively();
            reportFolderFailure(ws, to);
            return false;
        },
        [&] {
            if (!spare.isEmpty()) QDir(to).removeRecursively();
        });
    if (done)
        ws.prompter.show(
            QCoreApplication::translate("ConfigFileManagement", "配置文件 %1 已复制为 %2。")
                .arg(name, newName),
            kAppTitle);
    return done;
}

bool RemoveConfigFile(Workspace& ws, const QString& name) {
    if (!requireConfigFile(ws, name)) return false;
    NameLocks locks(ws);
    if (!locks.take(name)) return false;
    const MsgResult answer = ws.prompter.show(
        QCoreApplication::translate("ConfigFileManagement",
                                    "确定要删除配置文件 %1 及其语音文件夹吗？删除后无法恢复。")
            .arg(name),
        kAppTitle, MsgIcon::Exclamation, MsgButtons::OkCancel);
    if (answer != MsgResult::Ok) return false;

    const QString folder = voiceFolder(ws, name);
    // The folder is moved aside first and only deleted once the rows are gone for good.
    QString spare;
    const bool done = changeTogether(
        ws, [&] { return ws.store.DeleteFileRows(name); },
        [&] {
            if (!hasVoiceFolder(ws, name)) return true;
            spare = sparePath(ws, QStringLiteral("remove"));
            if (!spare.isEmpty() && QDir().rename(folder, spare)) return true;
            spare.clear();
            reportFolderFailure(ws, folder);
            return false;
        },
        [&] {
            if (!spare.isEmpty()) QDir().rename(spare, folder);
            spare.clear();
        });
    // What cannot be deleted of the moved folder is left aside, hidden; the file is gone.
    if (!spare.isEmpty()) QDir(spare).removeRecursively();
    if (done)
        ws.prompter.show(
            QCoreApplication::translate("ConfigFileManagement", "配置文件 %1 已删除。").arg(name),
            kAppTitle);
    return done;
}

}  // namespace zarvo
