#pragma once

namespace zarvo {

class Workspace;

// Click on a grid row: the voice slots show the stored voices of the selected call row.
void ShowSelectedRowVoices(Workspace& ws);

}  // namespace zarvo
