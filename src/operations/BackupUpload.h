#pragma once

#include <QString>

namespace zarvo {

class Workspace;

// "上传备份数据" (32791) once the name dialog has given newName (a new, unused name): makes it
// the current configuration file, asks the host for its table (0xC2) and, when every reply
// arrived intact, stores the host's parameters in the profile and the records as rows of
// newName, then loads the grid. A failed upload leaves the profile as it was. True when the
// rows were stored.
bool UploadBackup(Workspace& ws, const QString& newName);

}  // namespace zarvo
