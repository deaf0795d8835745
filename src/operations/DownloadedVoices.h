#pragma once

#include <QString>

namespace zarvo {

class EmulatedHost;
class SharedHostFile;
class Workspace;

// Lets the simulated host know whose voices it plays: after each table download of `ws`, the
// host remembers the configuration's voice folder, in the shared state file when there is one
// (so a download from zarvo-cli reaches a running window's host too).
// With `node`, only a download to the host open on that node counts (one of several hosts).
void FollowDownloadedVoices(Workspace& ws, EmulatedHost& host, SharedHostFile* file,
                            const QString& node = {});

}  // namespace zarvo
