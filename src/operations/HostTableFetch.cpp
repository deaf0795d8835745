/*
 * Runs the upload exchange as one written request, a first reply from which the assembler knows
 * how many more to expect, and one read for each of those. The assembler gathers the replies into
 * records while a meter counts them for the workspace's transfer display. Every early return
 * carries its own status, which failureText() words for the user; only a complete run fills params
 * and records.
 */
#include "operations/HostTableFetch.h"

#include "operations/TransferMeter.h"
#include "operations/Workspace.h"
#include "protocol/UploadAssembler.h"

#include <QCoreApplication>

namespace zarvo {

namespace {

HostTableFetch failed(HostTableFetch::Status status) {
    HostTableFetch out;
    out.status = status;
    return out;
}

}  // namespace

QString HostTableFetch::failureText() const {
    switch (status) {
        case Status::Ok:
            return {};
        case Status::WriteFailed:
            return QCoreApplication::translate("BackupUpload", "下发数据失败，请重新发送！");
        case Status::NoReply:
            return QCoreApplication::translate("HostTableFetch", "主机没有应答");
        case Status::BadChecksum:
            return QCoreApplication::translate("BackupUpload",
                                               "接受数据不正确，请检查主机是否正常工作！");
        case Status::Failed:
            return QCoreApplication::translate("BackupUpload", "数据接收失败！");
        case Status::Incomplete:
            return QCoreApplication::translate("HostTableFetch", "主机的应答不完整");
        case Status::Cancelled:
            // Worded when the stop happened, because it tells the figures of that moment, which
            // are not kept in this struct.
            return cancelText;
    }
    return {};
}

HostTableFetch FetchHostTable(Workspace& ws, const QString& fileName) {
    // A stop left over from an earlier operation would otherwise end this fetch at its first check
    // in the loop.
    ws.clearCancel();
    HostLink& link = ws.link;
    link.setRequest(makePayload(cmd::kUploadTable));
    if (link.WriteReport() == 0) return failed(HostTableFetch::Status::WriteFailed);
    if (link.ReadReport() == 0) return failed(HostTableFetch::Status::NoReply);

    UploadAssembler assembler;
    const UploadAssembler::First first = assembler.firstReply(link.ReplyReport);
    if (first.status == UploadAssembler::FirstStatus::BadChecksum)
        return failed(HostTableFetch::Status::BadChecksum);
    if (first.status == UploadAssembler::FirstStatus::Failed)
        return failed(HostTableFetch::Status::Failed);

    // The first reply is already in and counts too: with 9 still to come the total is 10, and the
    // advance() below accounts for the first of them.
    TransferMeter meter(ws.clock, TransferStatus::Kind::Upload, 1 + assembler.remaining());
    meter.advance();
    ws.reportTransfer(meter.status());
    while (assembler.remaining() > 0) {
        // Looked at before each further read, so a stop asked for during the last one comes too
        // late and the fetch completes.
        if (ws.cancelRequested()) {
            // The host still sends the rest of its replies: they are read and dropped here, or
            // the next command would take one of them for its answer.
            meter.finish();
            ws.reportTransfer(meter.status());
            // Counts on its own variable because the dropped replies never reach the assembler, so
            // remaining() would not go down. With 4 outstanding it reads up to 4 times, and a read
            // that brings nothing ends it early.
            for (int left = assembler.remaining(); left > 0; --left) {
                if (link.ReadReport() == 0) break;
            }
            ws.clearCancel();
            HostTableFetch out = failed(HostTableFetch::Status::Cancelled);
            out.cancelText = cancelledText(meter.status());
            return out;
        }
        if (link.ReadReport() == 0) {
            meter.finish();
            ws.reportTransfer(meter.status());
            return failed(HostTableFetch::Status::Incomplete);
        }
        assembler.nextReply(link.ReplyReport);
        if (meter.advance()) ws.reportTransfer(meter.status());
    }
    meter.finish();
    ws.reportTransfer(meter.status());

    // All replies may have come and still not form a table; the parameters from the first reply
    // are then given up as well.
    UploadAssembler::Result result = assembler.finish(fileName);
    if (!result.ok) return failed(HostTableFetch::Status::Failed);
    HostTableFetch out;
    out.status = HostTableFetch::Status::Ok;
    out.params = first.params;
    out.records = std::move(result.records);
    return out;
}

}  // namespace zarvo
