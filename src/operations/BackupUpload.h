#pragma once

#include <QString>

namespace zarvo {

class Workspace;

// "上传备份数据" (32791) once the name dialog has given newName (a new, unused name): settles the
// grid's unstored edits (SettleUnstoredEdits; a cancel stops here), makes newName
// the current configuration file, asks the host for its table (0xC2), stores the host's
// parameters in the profile and, when every reply arrived intact, the records as rows of
// newName, then loads the grid. True when the rows were stored.
bool UploadBackup(Workspace& ws, const QString& newName);

}  // namespace zarvo
