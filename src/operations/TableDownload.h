#pragma once

namespace zarvo {

class Workspace;

// "下载备份数据" (32792): sends the current configuration file's typed rows, the working
// parameters and the PC's clock to the host in frames of command 0xC1, then waits once for the
// host's acknowledgement. The rows are checked first (VerifyBeforeDownload): an error sends
// nothing, the rows left out are named. The host's table is backed up before the first frame
// (BackupHostBeforeWrite). True when the host acknowledged the whole table.
bool DownloadTable(Workspace& ws);

}  // namespace zarvo
