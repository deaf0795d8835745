/*
 * Deletes one caller group or every row of the current file, each after an OK/Cancel question,
 * changing the store first and the grid after it.
 */
#include "operations/CallerDeletion.h"

#include "operations/TableLoader.h"
#include "operations/Workspace.h"

#include <QCoreApplication>

namespace zarvo {

bool DeleteCaller(Workspace& ws, int row) {
    if (!ws.table.validRow(row)) return false;
    // Copied before the question, so the code the user confirms is the one deleted; the row index
    // is not used again.
    const QString code = ws.table.row(row).code;
    const MsgResult answer = ws.prompter.show(
        QCoreApplication::translate("CallerDeletion", "确定要删除特征码为 %1 的这组呼叫器?")
            .arg(code),
        QCoreApplication::translate("CallerDeletion", "提示"), MsgIcon::Information,
        MsgButtons::OkCancel);
    if (answer != MsgResult::Ok) return false;
    const bool deleted = ws.store.DeleteCaller(code, ws.currentName());
    if (!deleted) ws.reportStoreFailure();
    // Runs after a failed delete too, so the grid is refreshed either way.
    ReloadTable(ws);
    return deleted;
}

bool DeleteAllCallers(Workspace& ws) {
    const MsgResult answer =
        ws.prompter.show(QCoreApplication::translate("CallerDeletion", "确定要删除所有特征码?"),
                         QCoreApplication::translate("CallerDeletion", "提示"),
                         MsgIcon::Information, MsgButtons::OkCancel);
    if (answer != MsgResult::Ok) return false;
    if (!ws.store.DeleteFileRows(ws.currentName())) {
        ws.reportStoreFailure();
        // Leaves before clearRows(), so a failed delete does not empty the grid.
        return false;
    }
    ws.table.clearRows();
    return true;
}

}  // namespace zarvo
