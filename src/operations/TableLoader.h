#pragma once

#include "model/CorrespondenceTable.h"

#include <vector>

namespace zarvo {

class Workspace;

// Refills the grid with the stored rows of the current configuration file, rebuilds the name
// lists of the display-text and cancel editors, marks the callers' row groups, checks every
// stored voice path and selects the last row; the voice slots show that row's voices
// (TableRead). In the window (Workspace::readSteps) the file is read in steps: the first one
// before this returns, the next ones on the event loop, the end of the read as above.
void LoadTable(Workspace& ws);

// Runs the next step of the read in steps now, as its timer would; false when no read is
// running or this step ended it.
bool RunTableReadStep(Workspace& ws);

// The whole file read now (a read in steps still running stops), after a change to the store
// (learn, set, delete), keeping the user's unstored edits
// of the rows still there: each goes back onto its row, found by caller code and loaded key.
void ReloadTable(Workspace& ws);

// ReloadTable with the given edits put back rather than the table's own: the table as it was
// before an operation that changed it and was then undone.
void ReloadTable(Workspace& ws, const std::vector<CorrespondenceTable::RowEdit>& edits);

}  // namespace zarvo
