/*
 * Fills the grid from the store through TableRead, in steps when Workspace::readSteps sets a row
 * limit above 0, otherwise whole.
 */
#include "operations/TableLoader.h"

#include "operations/RowClick.h"
#include "operations/TableRead.h"
#include "operations/Workspace.h"

namespace zarvo {

void LoadTable(Workspace& ws) {
    if (ws.readSteps.rows <= 0) {
        ReloadTable(ws, {});
        return;
    }
    TableRead* read = ws.beginTableRead();
    // Connected before the first step, because a short file can end its read within startSteps.
    QObject::connect(read, &TableRead::readEnded, &ws,
                     [&ws] { ShowRowVoices(ws, ws.table.selectedRow()); });
    read->startSteps();
}

bool RunTableReadStep(Workspace& ws) {
    TableRead* read = ws.tableRead();
    return read != nullptr && read->step();
}

void ReloadTable(Workspace& ws) {
    // The edits are collected before the read replaces the rows holding them.
    ReloadTable(ws, ws.table.unstoredEdits());
}

void ReloadTable(Workspace& ws, const std::vector<CorrespondenceTable::RowEdit>& edits) {
    // A read in steps still running gives way to the whole file read now.
    ws.stopTableRead();
    TableRead(ws).readWhole();
    ws.table.restoreEdits(edits);
    ShowRowVoices(ws, ws.table.selectedRow());
}

}  // namespace zarvo
