#pragma once

#include <QString>

#include <vector>

namespace zarvo {

class Workspace;

// The question before the grid's unstored edits would be lost, naming the edited rows
// (numbered from 1 as the grid shows them).
QString unstoredEditsQuestion(const std::vector<int>& rows);

// Stores every row the user has edited in the grid since the load, each as 设置对应关系 does:
// the row the voice slots belong to with the slots as they stand, any other row with its stored
// voices.
// False when a row could not be stored; the rows not yet stored keep their edits.
bool StoreEditedRows(Workspace& ws);

// Before anything that throws the grid away (closing the window, New, Open, an upload into a
// new file): with unstored edits, asks whether to store them first. Yes stores them
// (StoreEditedRows), No lets them go with what follows, Cancel stops. True when the caller may
// go on: no edits, Yes with every row stored, or No.
bool SettleUnstoredEdits(Workspace& ws);

}  // namespace zarvo
