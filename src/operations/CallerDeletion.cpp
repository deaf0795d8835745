#include "operations/CallerDeletion.h"

#include "operations/TableLoader.h"
#include "operations/Workspace.h"

namespace zarvo {

void DeleteSelectedCaller(Workspace& ws) {
    const int s = ws.grid.selectedRow();
    if (s < 0) return;
    const QString code = ws.grid.cell(s, ColCode);
    const MsgResult answer = ws.prompter.show(
        QStringLiteral("确定要删除特征码为 ") + code + QStringLiteral(" 的这组呼叫器?"),
        QStringLiteral("提示"), MsgIcon::Information, MsgButtons::OkCancel);
    if (answer != MsgResult::Ok) return;
    ws.store.DeleteCaller(code, ws.currentName());
    LoadTable(ws);
}

void DeleteAllCallers(Workspace& ws) {
    const MsgResult answer =
        ws.prompter.show(QStringLiteral("确定要删除所有特征码?"), QStringLiteral("提示"),
                         MsgIcon::Information, MsgButtons::OkCancel);
    if (answer != MsgResult::Ok) return;
    ws.store.DeleteFileRows(ws.currentName());
    ws.grid.clearRows();
}

}  // namespace zarvo
