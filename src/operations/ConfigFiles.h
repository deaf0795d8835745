#pragma once

#include <QString>
#include "common/TrText.h"

namespace zarvo {

class ConfigFileLock;
class Prompter;
class Workspace;

// "新建" (32778) after the name dialog returned name: makes it the current configuration file
// with an empty grid and empty voice slots. Nothing is written to the database. Unstored grid
// edits are settled first (SettleUnstoredEdits). False, with the current file unchanged, when
// name is unusable, the user cancels, or another running copy has it current.
bool NewFile(Workspace& ws, const QString& name);

// "打开" (32780) after the name dialog returned name: loads that configuration file. A name
// that is current in this window or in another running copy is refused with
// "此文件正在被编辑，不能再打开!" ("错误"), and nothing changes. Unstored grid edits are settled
// before the switch; a cancel leaves everything as it was.
bool OpenFile(Workspace& ws, const QString& name);

// The refusal of a configuration file that is being edited elsewhere.
inline constexpr TrText kFileInUseMessage{
    "ConfigFiles", QT_TRANSLATE_NOOP("ConfigFiles", "此文件正在被编辑，不能再打开!")};
inline constexpr TrText kFileInUseTitle{"ConfigFiles", QT_TRANSLATE_NOOP("ConfigFiles", "错误")};

// Shows why lock could not take a name: "此文件正在被编辑，不能再打开!" when another copy holds
// it, else the lock's own message (the lock folder or file that cannot be made, and why).
void ShowLockRefusal(Prompter& prompter, const ConfigFileLock& lock);

}  // namespace zarvo
