#pragma once

#include <QString>

namespace zarvo {

class Workspace;

// "初始化主机" (32830): clears the host's table (0xC0). With a configuration file open, asks
// first whether to go on and then whether to delete that file's rows as well. The host's table
// is backed up before it is cleared (BackupHostBeforeWrite). True when the host confirmed.
bool InitHost(Workspace& ws);

// "读取程序版本号" (32844): reads the version text of the host's program and shows it; the
// text also goes to *text when given.
bool ReadVersion(Workspace& ws, QString* text = nullptr);

// "升级程序" (32842) with the path CUpdateDlg returned (empty when its file dialog was
// cancelled): asks once, naming the file, its size and the time the transfer takes
// ("确定要升级主机程序吗？…", OK and Cancel), then sends the file in frames of command 0xC3 and
// waits once for the acknowledgement. An empty path, a file that is not a regular file, cannot
// be read or is too large for a transfer is reported and nothing is sent; so is nothing after
// Cancel.
bool Upgrade(Workspace& ws, const QString& path);

}  // namespace zarvo
