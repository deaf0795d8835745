/*
 * Builds a table image from the workspace's profile settings and the current table's stored rows,
 * then sends it to the host in chunks; an empty grid, no stored rows or a failed build ends it
 * before anything is sent.
 */
#include "hostops/TableDownload.h"

#include "hostops/ChunkFrame.h"
#include "hostops/HostTransfer.h"
#include "hostops/ParameterBlock.h"
#include "hostops/TableImage.h"
#include "workspace/Workspace.h"

namespace zarvo {

bool DownloadTable(Workspace& ws) {
    // The guard comes first and lives until return, so it also spans the transfer.
    HostOperationGuard guard(ws);
    if (!guard) return false;
    if (ws.grid.rows() == 0) return false;

    const ParameterBlock params = ParameterBlock::fromProfile(ws.settings);
    const std::vector<RelationRow> rows = ws.store.SelectTableRows(ws.currentName());
    if (rows.empty()) return false;

    const TableImage::Built image = TableImage::build(params, rows);
    if (!image.ok()) {
        ws.prompter.show(image.error, kAppTitle, MsgIcon::Exclamation);
        return false;
    }
    return SendChunked(ws, cmd::kDownloadTable, image.bytes);
}

}  // namespace zarvo
