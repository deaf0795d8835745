#include "operations/ConfigFileManagement.h"

#include "model/ConfigFileLock.h"
#include "model/ConfigNames.h"
#include "operations/ChangeJournal.h"
#include "operations/ConfigFiles.h"
#include "operations/CreateDialogLogic.h"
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
        if (name == m_ws.currentName() || m_ws.file.isHeldHere(name)) {
            m_ws.prompter.show(kFileInUseMessage, kFileInUseTitle, MsgIcon::Error);
            return false;
        }
        if (!lock->acquire(name)) {
            ShowLockRefusal(m_ws.prompter, *lock);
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

// The journal of a change, written before it starts; nullptr, with the failure shown, when it
// cannot be written.
std::unique_ptr<ChangeJournal> startJournal(Workspace& ws, const ChangeJournal::Change& change) {
    QString cause;
    auto journal = ChangeJournal::start(ws.programFolder, change, &cause);
    if (!journal)
        ws.prompter.show(
            QCoreApplication::translate("ConfigFileManagement", "无法记录对配置文件的修改：%1")
                .arg(cause),
            kAppTitle, MsgIcon::Error);
    return journal;
}

// Runs change in one transaction with the journal's marker and commits. When any part fails,
// the transaction is rolled back, undo puts the files back and the journal goes: false, with
// the failure shown and everything as it was.
template <typename Change, typename Undo>
bool commitChange(Workspace& ws, ChangeJournal& journal, Change change, Undo undo) {
    const bool stored = ws.store.beginTransaction() && change() && journal.markCommit(ws.store);
    ChangeJournal::step("stored");
    if (!stored || !ws.store.commit()) {
        ws.store.rollback();
        undo();
        journal.drop();
        ws.reportStoreFailure();
        return false;
    }
    ChangeJournal::step("committed");
    return true;
}

// Takes back a committed change whose files could not follow: revert and the marker's deletion
// in one transaction. When that fails too, the journal stays and the next start finishes the
// change instead.
template <typename Revert>
void takeBack(Workspace& ws, ChangeJournal& journal, Revert revert) {
    if (ws.store.beginTransaction() && revert() && journal.unmark(ws.store) && ws.store.commit()) {
        journal.drop();
        return;
    }
    ws.store.rollback();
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

    // The rows first, then the folder: a kill in between leaves the journal, and the next start
    // moves the folder after the committed rows.
    const bool folder = hasVoiceFolder(ws, name);
    const QString from = voiceFolder(ws, name), to = voiceFolder(ws, newName);
    const auto journal =
        startJournal(ws, {ChangeJournal::Kind::Rename, name, newName, QString(), folder});
    if (!journal) return false;
    ChangeJournal::step("journal");
    if (!commitChange(
            ws, *journal, [&] { return ws.store.RenameFileRows(name, newName); }, [] {}))
        return false;
    if (folder && !QDir().rename(from, to)) {
        takeBack(ws, *journal, [&] { return ws.store.RenameFileRows(newName, name); });
        reportFolderFailure(ws, from);
        return false;
    }
    ChangeJournal::step("folder");
    journal->finish(ws.store);
    ws.prompter.show(
        QCoreApplication::translate("ConfigFileManagement", "配置文件 %1 已改名为 %2。")
            .arg(name, newName),
        kAppTitle);
    return true;
}

bool CopyConfigFile(Workspace& ws, const QString& name, const QString& newName) {
    if (!requireConfigFile(ws, name) || !acceptNewName(ws, newName)) return false;
    NameLocks locks(ws);
    if (!locks.take(name) || !locks.take(newName)) return false;

    const QString from = voiceFolder(ws, name), to = voiceFolder(ws, newName);
    // The copy is made aside, the rows committed, and then the copy renamed into place: the new
    // name never has half a folder, and a kill leaves the journal, by which the next start
    // deletes the copy or puts it in place after the committed rows.
    const bool folder = hasVoiceFolder(ws, name);
    const QString spare = folder ? sparePath(ws, QStringLiteral("copy")) : QString();
    if (folder && spare.isEmpty()) {
        reportFolderFailure(ws, to);
        return false;
    }
    const auto journal =
        startJournal(ws, {ChangeJournal::Kind::Copy, name, newName, spare, folder});
    if (!journal) return false;
    ChangeJournal::step("journal");
    if (folder && !copyFolder(from, spare)) {
        QDir(spare).removeRecursively();
        journal->drop();
        reportFolderFailure(ws, to);
        return false;
    }
    ChangeJournal::step("aside");
    if (!commitChange(
            ws, *journal, [&] { return ws.store.CopyFileRows(name, newName); },
            [&] {
                if (folder) QDir(spare).removeRecursively();
            }))
        return false;
    if (folder && !QDir().rename(spare, to)) {
        QDir(spare).removeRecursively();
        takeBack(ws, *journal, [&] { return ws.store.DeleteFileRows(newName); });
        reportFolderFailure(ws, to);
        return false;
    }
    ChangeJournal::step("folder");
    journal->finish(ws.store);
    ws.prompter.show(
        QCoreApplication::translate("ConfigFileManagement", "配置文件 %1 已复制为 %2。")
            .arg(name, newName),
        kAppTitle);
    return true;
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

    // The folder is moved aside first and only deleted once the rows are gone for good; a kill
    // leaves the journal, by which the next start puts the folder back or deletes it.
    const QString path = voiceFolder(ws, name);
    const bool folder = hasVoiceFolder(ws, name);
    const QString spare = folder ? sparePath(ws, QStringLiteral("remove")) : QString();
    if (folder && spare.isEmpty()) {
        reportFolderFailure(ws, path);
        return false;
    }
    const auto journal =
        startJournal(ws, {ChangeJournal::Kind::Remove, name, QString(), spare, folder});
    if (!journal) return false;
    ChangeJournal::step("journal");
    if (folder && !QDir().rename(path, spare)) {
        journal->drop();
        reportFolderFailure(ws, path);
        return false;
    }
    ChangeJournal::step("aside");
    if (!commitChange(
            ws, *journal, [&] { return ws.store.DeleteFileRows(name); },
            [&] {
                if (folder) QDir().rename(spare, path);
            }))
        return false;
    // What cannot be deleted of the moved folder is left aside, hidden; the file is gone.
    if (folder) QDir(spare).removeRecursively();
    ChangeJournal::step("folder");
    journal->finish(ws.store);
    ws.prompter.show(
        QCoreApplication::translate("ConfigFileManagement", "配置文件 %1 已删除。").arg(name),
        kAppTitle);
    return true;
}

}  // namespace zarvo
