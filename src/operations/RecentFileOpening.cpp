/*
 * Opens a configuration file from the recent list and keeps the list in step with the store. A
 * profile that cannot be written is reported to the user but does not stop the opening or the
 * removal message.
 */
#include "operations/RecentFileOpening.h"

#include "model/RecentFiles.h"
#include "operations/ConfigFiles.h"
#include "operations/Workspace.h"

#include <QCoreApplication>

namespace zarvo {

namespace {
void showWriteFailure(Workspace& ws) {
    ws.prompter.show(ws.settings.failureMessage(), kAppTitle, MsgIcon::Error);
}
}  // namespace

void NoteOpenedFile(Workspace& ws, const QString& name) {
    RecentFiles recent(ws.settings, ws.programFolder);
    if (!recent.opened(name)) showWriteFailure(ws);
}

QString OpenRecentFile(Workspace& ws, const QString& name) {
    // With the store closed the name cannot be checked, so it stays listed and OpenFile() decides.
    if (ws.store.isOpen() && !ws.store.ListFileNames().contains(name)) {
        RecentFiles recent(ws.settings, ws.programFolder);
        if (!recent.remove(name)) showWriteFailure(ws);
        return QCoreApplication::translate("RecentFileOpening", "“%1”已不存在，已从最近打开中移除")
            .arg(name);
    }
    if (OpenFile(ws, name)) NoteOpenedFile(ws, name);
    return QString();
}

}  // namespace zarvo
