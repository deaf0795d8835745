#include "operations/DownloadedVoices.h"

#include "operations/Workspace.h"
#include "simhost/EmulatedHost.h"
#include "simhost/SharedHostFile.h"

namespace zarvo {

void FollowDownloadedVoices(Workspace& ws, EmulatedHost& host, SharedHostFile* file) {
    QObject::connect(&ws, &Workspace::tableDownloaded, &ws, [&host, file](const QString& folder) {
        if (file != nullptr)
            file->update([&folder](EmulatedHost& h) { h.setVoiceFolder(folder); });
        else
            host.setVoiceFolder(folder);
    });
}

}  // namespace zarvo
