#include "operations/TableDownload.h"

#include "protocol/ChunkFrame.h"
#include "operations/HostTransfer.h"
#include "protocol/ParameterBlock.h"
#include "protocol/TableImage.h"
#include "operations/Workspace.h"

namespace zarvo {

bool DownloadTable(Workspace& ws) {
    HostOperationGuard guard(ws);
    if (!guard) return false;
    if (ws.table.rows() == 0) return false;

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
