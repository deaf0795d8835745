#pragma once

namespace zarvo {

class Workspace;

// Refills the grid with the stored rows of the current configuration file, rebuilds the name
// lists of the display-text and cancel editors, marks the callers' row groups, checks every
// stored voice path and selects the last row.
void LoadTable(Workspace& ws);

}  // namespace zarvo
