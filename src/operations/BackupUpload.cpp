#include "operations/BackupUpload.h"

#include "common/TrText.h"
#include "model/ParameterProfile.h"
#include "operations/ConfigFiles.h"
#include "operations/TableLoader.h"
#include "operations/TransferMeter.h"
#include "operations/UnstoredEdits.h"
#include "operations/Workspace.h"
#include "protocol/UploadAssembler.h"

#include <QCoreApplication>

namespace zarvo {

namespace {
constexpr TrText kReceiveFailed{"BackupUpload",
                                QT_TRANSLATE_NOOP("BackupUpload", "数据接收失败！")};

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
        ws.prompter.show(QCoreApplication::translate("BackupUpload", "下发数据失败，请重新发送！"),
                         QCoreApplication::translate("BackupUpload", "失败1"),
                         MsgIcon::Exclamation);
        return false;
    }
    // A silent host is reported by the link's log line alone.
    if (link.ReadReport() == 0) return false;

    UploadAssembler assembler;
    const UploadAssembler::First first = assembler.firstReply(link.ReplyReport);
    if (first.status == UploadAssembler::FirstStatus::BadChecksum) {
        ws.prompter.show(
            QCoreApplication::translate("BackupUpload", "接受数据不正确，请检查主机是否正常工作！"),
            QCoreApplication::translate("BackupUpload", "警告"), MsgIcon::Exclamation);
        return false;
    }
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
    // A file without rows does not exist: nothing would be kept, and the name would stay free
    // for the next upload, which would "succeed" again.
    if (result.records.empty()) {
        ws.prompter.show(
            QCoreApplication::translate("BackupUpload", "主机中没有任何记录，未创建文件 %1！")
                .arg(newName),
            kAppTitle, MsgIcon::Exclamation);
        return false;
    }
    // The rows go in one transaction, all of them or none; the host's parameters are kept
    // only with them, so that a failed upload leaves the profile as it was.
    bool stored = ws.store.beginTransaction();
    for (size_t i = 0; stored && i < result.records.size(); ++i)
        stored = ws.store.InsertUploadedRow(result.records[i]);
    stored = stored && ws.store.commit();
    if (!stored) {
        ws.store.rollback();
        ws.reportStoreFailure();
        return false;
    }
    if (!ParameterProfile::writeHostValues(ws.settings, *first.params)) {
        // The file is new: taking its rows out again leaves everything as before the upload.
        ws.prompter.show(ws.settings.failureMessage(), kAppTitle, MsgIcon::Error);
        if (!ws.store.DeleteFileRows(newName)) ws.reportStoreFailure();
        return false;
    }
    ws.prompter.show(QCoreApplication::translate("BackupUpload", "数据接收成功！"), kAppTitle);
    LoadTable(ws);
    return true;
}

}  // namespace zarvo
