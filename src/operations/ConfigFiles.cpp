/*
 * Switches the workspace to a new, empty configuration file or to a stored one. Unstored edits are
 * settled first, then file.open takes the name, and only when that succeeds are the grid, voice
 * slots and preview reset, so a refused name leaves them in place.
 */
#include "operations/ConfigFiles.h"

#include "model/ConfigFileLock.h"
#include "model/ConfigNames.h"
#include "operations/TableLoader.h"
#include "operations/UnstoredEdits.h"
#include "operations/Workspace.h"

namespace zarvo {

namespace {

void refuseInUse(Workspace& ws) {
    ShowLockRefusal(ws.prompter, ws.file.lock());
}

}  // namespace

void ShowLockRefusal(Prompter& prompter, const ConfigFileLock& lock) {
    // An empty lastError also gives the in-use message, so the box is never blank.
    if (lock.refusedInUse() || lock.lastError().isEmpty())
        prompter.show(kFileInUseMessage, kFileInUseTitle, MsgIcon::Error);
    else
        prompter.show(lock.lastError(), kAppTitle, MsgIcon::Error);
}

bool NewFile(Workspace& ws, const QString& name) {
    if (name.isEmpty()) return false;
    const QString unsafe = unsafeConfigNameMessage(name);
    if (!unsafe.isEmpty()) {
        ws.prompter.show(unsafe, kAppTitle);
        return false;
    }
    if (!SettleUnstoredEdits(ws)) return false;
    // Two copies that both start the same new name would write their rows into one file.
    if (!ws.file.open(name)) {
        refuseInUse(ws);
        return false;
    }
    ws.table.clearRows();
    ws.clearVoiceSlots();
    ws.preview.ClosePreview();
    return true;
}

bool OpenFile(Workspace& ws, const QString& name) {
    if (name.isEmpty()) return false;
    // Tested before SettleUnstoredEdits so that nobody is asked about edits for a name already
    // known to be taken. The result of file.open below still decides.
    if (name == ws.currentName() || ws.file.isHeldHere(name) || ws.file.isHeldElsewhere(name)) {
        refuseInUse(ws);
        return false;
    }
    if (!SettleUnstoredEdits(ws)) return false;
    if (!ws.file.open(name)) {
        refuseInUse(ws);
        return false;
    }
    ws.table.clearRows();
    ws.clearVoiceSlots();
    ws.preview.ClosePreview();
    ws.missing.startOpen();
    LoadTable(ws);
    return true;
}

}  // namespace zarvo
