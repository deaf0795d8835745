#pragma once

#include <QString>

namespace zarvo {

class Workspace;

// 管理配置文件: rename, copy and delete whole configuration files. A configuration file is its
// rows in the store and its voice folder <program folder>/<name>/; each change moves, copies or
// deletes both together, and a failure on the way leaves both as they were. Each change keeps a
// journal (ChangeJournal) while it runs, so that after a kill the next start leaves it wholly
// done or wholly undone.
//
// The file changed (and the new name of a rename or copy) must not be open in any window, this
// one included: such a change is refused with "此文件正在被编辑，不能再打开!", and the names stay
// locked until the change is done, so no window opens one of them meanwhile. A new name is
// checked with the name dialog's rules and messages (empty, unsafe, already there), and refused
// when a folder of that name is already beside the program. Each returns whether the change
// was made; every refusal and failure is shown through the prompter.
bool RenameConfigFile(Workspace& ws, const QString& name, const QString& newName);
bool CopyConfigFile(Workspace& ws, const QString& name, const QString& newName);
// Asks first (OK/Cancel); a cancel changes nothing and returns false.
bool RemoveConfigFile(Workspace& ws, const QString& name);

// Whether name is a configuration file of the store; says so when it is not.
bool requireConfigFile(Workspace& ws, const QString& name);

}  // namespace zarvo
