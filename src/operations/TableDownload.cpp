#include "operations/TableDownload.h"

#include "model/ParameterProfile.h"
#include "operations/HostBackup.h"
#include "operations/HostTransfer.h"
#include "operations/TableVerification.h"
#include "operations/Workspace.h"
#include "protocol/ChunkFrame.h"
#include "protocol/TableImage.h"

namespace zarvo {

bool DownloadTable(Workspace& ws) {
    // The rows come from the store as values, before anything goes to the host.
    std::vector<RelationRow> rows;
    QString voiceFolder;
    ws.runOnOwnerThread([&] {
        if (ws.table.rows() == 0) return;
        // Every row is checked before the first frame; an error leaves the host as it was.
        if (!VerifyBeforeDownload(ws, ws.currentName(), &rows)) {
            rows.clear();
            return;
        }
        // The typed rows go, as the store's table query (SelectTableRows) would give them: a
        // NULL type reads as an empty one.
        std::erase_if(rows, [](const RelationRow& r) { return r.type.isEmpty(); });
        voiceFolder = ws.programFolder + ws.currentName() + QLatin1Char('/');
    });
    if (rows.empty()) return false;
    if (!mayOverwriteHost(BackupHostBeforeWrite(ws))) return false;

    // The clock is read once, before the profile and after the backup, so that the host gets
    // the time at which the frames go.
    SystemParameters params;
    ws.runOnOwnerThread(
        [&] { params = ParameterProfile::readForDownload(ws.settings, ws.clock.timeOfDay()); });

    const TableImage::Built image = TableImage::build(params, rows);
    if (!image.ok()) {
        ws.prompter.show(image.error, kAppTitle, MsgIcon::Exclamation);
        return false;
    }
    if (!SendChunked(ws, cmd::kDownloadTable, image.bytes)) return false;
    ws.runOnOwnerThread([&] { Q_EMIT ws.tableDownloaded(voiceFolder); });
    return true;
}

}  // namespace zarvo
