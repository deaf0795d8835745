#pragma once

#include <QString>

namespace zarvo {

class Workspace;

// "上传备份数据" (32791) once the name dialog has given newName (a new, unused name): settles the
// grid's unstored edits (SettleUnstoredEdits; a cancel stops here), makes newName the current
// configuration file, asks the host for its table (0xC2) and, when every reply arrived intact,
// stores the host's parameters in the profile and the records as rows of newName, then loads
// the grid. A failed upload, or one the store or the profile cannot keep (the cause is shown),
// leaves the profile and the store as they were; so does a host that holds no record
// ("主机中没有任何记录，未创建文件 NAME！"). True when the rows and the parameters were stored.
bool UploadBackup(Workspace& ws, const QString& newName);

}  // namespace zarvo
