#include "operations/UnstoredEdits.h"

#include "operations/CorrespondenceSetter.h"
#include "operations/RowClick.h"
#include "operations/TableChangeCommands.h"
#include "operations/Workspace.h"

#include <QCoreApplication>
#include <QStringList>

#include <utility>

namespace zarvo {

namespace {
constexpr std::size_t kRowsNamed = 8;
}  // namespace

QString unstoredEditsQuestion(const std::vector<int>& rows) {
    QStringList numbers;
    for (std::size_t i = 0; i < rows.size() && i < kRowsNamed; ++i)
        numbers << QString::number(rows[i] + 1);
    QString which = numbers.join(QCoreApplication::translate("UnstoredEdits", "、"));
    if (rows.size() > kRowsNamed)
        which += QCoreApplication::translate("UnstoredEdits", "…行等共 %1").arg(rows.size());
    return QCoreApplication::translate("UnstoredEdits",
                                       "表格中第 %1 行的修改尚未用“设置对应关系”保存。\n\n"
                                       "是：先保存这些修改\n否：放弃这些修改\n取消：返回表格")
        .arg(which);
}

bool StoreEditedRows(Workspace& ws) {
    CorrespondenceTable& table = ws.table;
    // The slots hold the voices chosen for their row; it goes first, while they still do.
    const int slotsRow = ws.voiceSlots.row();
    for (int r : table.editedRows()) {
        if (r != slotsRow) continue;
        table.setSelectedRow(r);
        if (!SetCorrespondence(ws, r)) return false;
        break;
    }
    // Each store reloads the table and keeps the other edits, so the next one is looked up anew.
    // Every round leaves one edit fewer; a row still edited after its store ends the rounds.
    for (std::vector<int> edited = table.editedRows(); !edited.empty();) {
        const int r = edited.front();
        table.setSelectedRow(r);
        ShowRowVoices(ws, r);
        if (!SetCorrespondence(ws, r)) return false;
        std::vector<int> left = table.editedRows();
        if (left.size() >= edited.size()) return false;
        edited = std::move(left);
    }
    return true;
}

bool SettleUnstoredEdits(Workspace& ws) {
    const std::vector<int> rows = ws.table.editedRows();
    if (rows.empty()) return true;
    switch (ws.prompter.show(unstoredEditsQuestion(rows), kAppTitle, MsgIcon::Exclamation,
                             MsgButtons::YesNoCancel)) {
        case MsgResult::Yes:
            // A step of its own: what follows may be refused and leave this file current.
            return StoreEditedRowsCommand::run(ws);
        case MsgResult::No:
            return true;
        case MsgResult::Ok:
        case MsgResult::Cancel:
            break;
    }
    return false;
}

}  // namespace zarvo
