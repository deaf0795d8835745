#pragma once

namespace zarvo {

class EmulatedHost;
class SharedHostFile;
class Workspace;

// Lets the simulated host know whose voices it plays: after each table download of `ws`, the
// host remembers the configuration's voice folder, in the shared state file when there is one
// (so a download from zarvo-cli reaches a running window's host too).
void FollowDownloadedVoices(Workspace& ws, EmulatedHost& host, SharedHostFile* file);

}  // namespace zarvo
