#pragma once

#include <QString>
#include <QtGlobal>

namespace zarvo {

// What a long transfer has done so far, as the window's progress line and the command line
// show it.
struct TransferStatus {
    enum class Kind { Download, Upload, Upgrade, Rows };  // Rows: the edits over many rows

    Kind kind = Kind::Download;
    int frames = 0;      // frames of the whole transfer (rows, for Rows)
    int done = 0;        // frames sent (received, for an upload; rows stored) so far
    int percent = 0;     // done * 100 / frames
    qint64 msLeft = -1;  // estimated time left; -1 before the first frame
    bool running = false;

    bool operator==(const TransferStatus&) const = default;
};

// "下载备份数据 45%，已发送 2100/4680 帧，预计剩余 26 秒" (the estimate only once known).
QString transferText(const TransferStatus& status);

// What a stopped transfer says about what went and what did not, e.g.
// "已取消：已发送 2100/4680 帧，未发送 2580 帧。"
QString cancelledText(const TransferStatus& status);

}  // namespace zarvo
