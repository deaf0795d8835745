#include "operations/HostTransfer.h"

#include "link/Transact.h"
#include "operations/FramePacer.h"
#include "operations/TransferMeter.h"
#include "operations/Workspace.h"
#include "protocol/ChunkFrame.h"

#include <QCoreApplication>

#include <algorithm>

namespace zarvo {

namespace {
// The host takes frames only this fast; it does not acknowledge single ones.
constexpr int kFramePauseMs = 10;
}  // namespace

namespace {

TransferStatus::Kind kindOf(quint8 command) {
    return command == cmd::kUpgradeFirmware ? TransferStatus::Kind::Upgrade
                                            : TransferStatus::Kind::Download;
}

// After a stop was asked for: true to stop. An upgrade asks first, since the host's firmware
// is then incomplete; declining goes on with the transfer.
bool confirmStop(Workspace& ws, quint8 command) {
    if (command != cmd::kUpgradeFirmware) return true;
    if (ws.prompter.show(
            QCoreApplication::translate("HostTransfer",
                                        "停止后主机中的程序将不完整，主机可能无法正常工作，"
                                        "需要重新升级。确定要停止升级吗？"),
            QCoreApplication::translate("HostTransfer", "警告"), MsgIcon::Exclamation,
            MsgButtons::OkCancel) == MsgResult::Ok)
        return true;
    ws.clearCancel();
    return false;
}

}  // namespace

bool SendChunked(Workspace& ws, quint8 command, const QByteArray& bytes) {
    const QString tooBig = ChunkFrame::sizeError(bytes.size());
    if (!tooBig.isEmpty()) {
        ws.prompter.show(tooBig, kAppTitle, MsgIcon::Exclamation);
        return false;
    }

    const int frames = static_cast<int>(ChunkFrame::frameCount(bytes.size()));
    TransferMeter meter(ws.clock, kindOf(command), frames);
    FramePacer pacer(ws.clock, kFramePauseMs);
    auto finish = [&] {
        meter.finish();
        ws.reportTransfer(meter.status());
    };
    ws.clearCancel();
    ws.reportTransfer(meter.status());
    for (int i = 1; i <= frames; ++i) {
        const QByteArray payload = ChunkFrame::payload(command, bytes, i);
        pacer.waitForTurn();
        if (SendFrame(ws.link, payload) == 0) {
            finish();
            // Transact has said that the host is gone; the frames before this one reached it.
            if (command == cmd::kDownloadTable && i > 1) {
                ws.prompter.show(QCoreApplication::translate(
                                     "HostTransfer", "主机中的对应关系表可能不完整，请重新下载！"),
                                 kAppTitle, MsgIcon::Exclamation);
            }
            ws.setProgress(0);
            return false;
        }
        // Paced from the write itself: the frame's log line and what follows it run inside
        // the pause before the next frame.
        pacer.frameSentAt(ws.link.lastWriteUs());
        ws.setProgress(static_cast<int>(qint64(i) * 100 / frames));
        if (meter.advance()) ws.reportTransfer(meter.status());
        if (i < frames && ws.cancelRequested() && confirmStop(ws, command)) {
            finish();
            ws.prompter.show(cancelledText(meter.status()), kAppTitle, MsgIcon::Exclamation);
            ws.setProgress(0);
            ws.clearCancel();
            return false;
        }
    }
    // Every frame is out: the figures go away while the last pause runs.
    finish();
    pacer.waitForTurn();

    const int read = ws.link.ReadReport();
    const Report ack = makeReplyReport(command, {});
    const bool acknowledged =
        read != 0 && std::equal(ack.begin(), ack.begin() + 7, ws.link.ReplyReport.begin());
    ws.prompter.show(acknowledged ? QCoreApplication::translate("HostTransfer", "成功下发数据！")
                                  : QCoreApplication::translate("HostTransfer", "下发数据失败！"),
                     kAppTitle);
    ws.setProgress(0);
    return acknowledged;
}

qint64 ChunkedTransferMs(qint64 byteCount) {
    return ChunkFrame::frameCount(byteCount) * kFramePauseMs;
}

}  // namespace zarvo
