#include "operations/HostTransfer.h"

#include "protocol/ChunkFrame.h"
#include "link/Transact.h"
#include "operations/Workspace.h"

#include <algorithm>

namespace zarvo {

namespace {
// The host takes frames only this fast; it does not acknowledge single ones.
constexpr int kFramePauseMs = 10;
}  // namespace

bool SendChunked(Workspace& ws, quint8 command, const QByteArray& bytes) {
    const QString tooBig = ChunkFrame::sizeError(bytes.size());
    if (!tooBig.isEmpty()) {
        ws.prompter.show(tooBig, kAppTitle, MsgIcon::Exclamation);
        return false;
    }

    const int frames = static_cast<int>(ChunkFrame::frameCount(bytes.size()));
    for (int i = 1; i <= frames; ++i) {
        if (Transact(ws.link, ws, ChunkFrame::payload(command, bytes, i), false) == 0) return false;
        ws.setProgress(static_cast<int>(qint64(i) * 100 / frames));
        ws.link.PumpMessages();
        ws.clock.sleepMs(kFramePauseMs);
    }

    const int read = ws.link.ReadReport();
    const Report ack = makeReplyReport(command, {});
    const bool acknowledged =
        read != 0 && std::equal(ack.begin(), ack.begin() + 7, ws.link.ReplyReport.begin());
    ws.prompter.show(
        acknowledged ? QStringLiteral("成功下发数据！") : QStringLiteral("下发数据失败！"),
        kAppTitle);
    ws.setProgress(0);
    return acknowledged;
}

qint64 ChunkedTransferMs(qint64 byteCount) {
    return ChunkFrame::frameCount(byteCount) * kFramePauseMs;
}

}  // namespace zarvo
