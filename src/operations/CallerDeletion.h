#pragma once

namespace zarvo {

class Workspace;

// Command 32820: after confirmation deletes every key of the selected row's caller from the
// current file and reloads the table.
void DeleteSelectedCaller(Workspace& ws);

// Command 32821: after confirmation deletes every row of the current file and empties the grid
// without reloading it.
void DeleteAllCallers(Workspace& ws);

}  // namespace zarvo
