#pragma once

#include "model/CorrespondenceTable.h"

#include <vector>

namespace zarvo {

class Workspace;

// Refills the grid with the stored rows of the current configuration file, rebuilds the name
// lists of the display-text and cancel editors, marks the callers' row groups, checks every
// stored voice path and selects the last row; the voice slots show that row's voices.
void LoadTable(Workspace& ws);

// LoadTable after a change to the store (learn, set, delete), keeping the user's unstored edits
// of the rows still there: each goes back onto its row, found by caller code and loaded key.
void ReloadTable(Workspace& ws);

// ReloadTable with the given edits put back rather than the table's own: the table as it was
// before an operation that changed it and was then undone.
void ReloadTable(Workspace& ws, const std::vector<CorrespondenceTable::RowEdit>& edits);

}  // namespace zarvo
