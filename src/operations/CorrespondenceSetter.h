#pragma once

namespace zarvo {

class Workspace;

// Button 1026: writes table row `row` and the voice slots to the store, building the key's
// voice file when a slot is filled, then reloads the table, keeping the other rows' unstored
// edits. False when the row is out of range, no voice number can be given, the voice file
// cannot be made (nothing is stored, the old voice file and the slots stay), or the store
// refused the row (the cause is shown). A slot file that cannot be read is warned about, and
// the row is stored.
bool SetCorrespondence(Workspace& ws, int row);

}  // namespace zarvo
