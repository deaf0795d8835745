/*
 * Hooks a handler to tableDownloaded that passes the folder to the simulated host, through the
 * shared file when one is given.
 */
#include "operations/DownloadedVoices.h"

#include "operations/Workspace.h"
#include "simhost/EmulatedHost.h"
#include "simhost/SharedHostFile.h"

namespace zarvo {

void FollowDownloadedVoices(Workspace& ws, EmulatedHost& host, SharedHostFile* file,
                            const QString& node) {
    // host and file are captured without ownership, so both must outlive the last download of ws.
    QObject::connect(&ws, &Workspace::tableDownloaded, &ws,
                     [&ws, &host, file, node](const QString& folder) {
                         // Asked at each download, so the node open at that moment decides.
                         if (!node.isEmpty()) {
                             const std::optional<HidDeviceInfo> open = ws.link.openHost();
                             if (!open || open->path != node) return;
                         }
                         if (file != nullptr)
                             file->update([&folder](EmulatedHost& h) { h.setVoiceFolder(folder); });
                         else
                             host.setVoiceFolder(folder);
                     });
}

}  // namespace zarvo
