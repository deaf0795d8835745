#pragma once

namespace zarvo {

class Workspace;

// Click on a grid row: the voice slots show the stored voices of that call row, and are empty
// for any other row.
void ShowRowVoices(Workspace& ws, int row);

}  // namespace zarvo
