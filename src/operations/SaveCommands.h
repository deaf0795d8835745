#pragma once

namespace zarvo {

class Workspace;

// Save (32784): when the current name does not end in "zvc" (or is empty) the save dialog
// asks for a path, which becomes the current name; then the ".zvc" export is written at the
// current name. False when the dialog was cancelled or the file could not be written.
bool Save(Workspace& ws);

// Save as (32785): the save dialog every time; the chosen path becomes the current name. No
// file is written. False when cancelled.
bool SaveAs(Workspace& ws);

}  // namespace zarvo
