#include "operations/BackupUpload.h"

#include "model/ParameterProfile.h"
#include "operations/ConfigFiles.h"
#include "operations/TableLoader.h"
#include "operations/TransferMeter.h"
#include "operations/UnstoredEdits.h"
#include "operations/Workspace.h"
#include "protocol/UploadAssembler.h"

namespace zarvo {

namespace {
const QString kReceiveFailed = QStringLiteral("数据接收失败！");

// A stop during the upload: the host still sends the rest of its replies, so they are read
// and dropped here, or the next command would take one of them for its answer. Nothing is
// stored.
bool stopUpload(Workspace& ws, const UploadAssembler& assembler, TransferMeter& meter) {
    meter.finish();
    ws.reportTransfer(meter.status());
    for (int left = assembler.remaining(); left > 0; --left) {
        if (ws.link.ReadReport() == 0) break;
    }
    ws.clearCancel();
    ws.prompter.show(cancelledText(meter.status()), kAppTitle, MsgIcon::Exclamation);
    return false;
}
}  // namespace

bool UploadBackup(Workspace& ws, const QString& newName) {
    HostOperationGuard guard(ws);
    if (!guard || newName.isEmpty()) return false;
    // The upload becomes the current file; the grid's unstored edits are settled first.
    if (!SettleUnstoredEdits(ws)) return false;

    // Another running copy that made the same name current would write into the same rows.
    if (!ws.file.open(newName)) {
        ws.prompter.show(kFileInUseMessage, kFileInUseTitle, MsgIcon::Error);
        return false;
    }
    ws.table.clearRows();

    ws.clearCancel();
    HostLink& link = ws.link;
    link.setRequest(makePayload(cmd::kUploadTable));
    if (link.WriteReport() == 0) {
        ws.prompter.show(QStringLiteral("下发数据失败，请重新发送！"), QStringLiteral("失败1"),
                         MsgIcon::Exclamation);
        return false;
    }
    // A silent host is reported by the link's log line alone.
    if (link.ReadReport() == 0) return false;

    UploadAssembler assembler;
    const UploadAssembler::First first = assembler.firstReply(link.ReplyReport);
    if (first.status == UploadAssembler::FirstStatus::BadChecksum) {
        ws.prompter.show(QStringLiteral("接受数据不正确，请检查主机是否正常工作！"),
                         QStringLiteral("警告"), MsgIcon::Exclamation);
        return false;
    }
    // The parameters are kept even when a later reply goes wrong.
    if (first.params) ParameterProfile::writeHostValues(ws.settings, *first.params);
    if (first.status == UploadAssembler::FirstStatus::Failed) {
        ws.prompter.show(kReceiveFailed, kAppTitle);
        return false;
    }

    TransferMeter meter(ws.clock, TransferStatus::Kind::Upload, 1 + assembler.remaining());
    meter.advance();
    ws.reportTransfer(meter.status());
    while (assembler.remaining() > 0) {
        link.PumpMessages();
        if (ws.cancelRequested()) return stopUpload(ws, assembler, meter);
        if (link.ReadReport() == 0) {
            meter.finish();
            ws.reportTransfer(meter.status());
            return false;
        }
        assembler.nextReply(link.ReplyReport);
        if (meter.advance()) ws.reportTransfer(meter.status());
    }
    meter.finish();
    ws.reportTransfer(meter.status());

    const UploadAssembler::Result result = assembler.finish(newName);
    if (!result.ok) {
        ws.prompter.show(kReceiveFailed, kAppTitle);
        return false;
    }
    ws.prompter.show(QStringLiteral("数据接收成功！"), kAppTitle);

    // One transaction for speed; a row the store refuses does not keep the others out.
    const bool inTransaction = ws.store.beginTransaction();
    for (const RelationRow& row : result.records) ws.store.InsertUploadedRow(row);
    if (inTransaction) ws.store.commit();

    LoadTable(ws);
    return true;
}

}  // namespace zarvo
