#pragma once

namespace zarvo {

class Workspace;

// Command 32820: after confirmation deletes every key of the caller of table row `row` from the
// current file and reloads the table (other callers keep their unstored edits). True when the
// rows were deleted; a store that refuses keeps them all and the cause is shown.
bool DeleteCaller(Workspace& ws, int row);

// Command 32821: after confirmation deletes every row of the current file and empties the grid
// without reloading it. True when the rows were deleted; a store that refuses keeps them all
// and the cause is shown.
bool DeleteAllCallers(Workspace& ws);

}  // namespace zarvo
