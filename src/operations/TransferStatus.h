#pragma once

#include <QString>
#include <QtGlobal>

namespace zarvo {

// What a long transfer has done so far, as the window's progress line and the command line
// show it.
struct TransferStatus {
    // Rows: the edits over many rows. The last four are the long work on tables (TableWork),
    // counted in rows stored or in steps of the file written rather than in frames.
    enum class Kind {
        Download,
        Upload,
        Upgrade,
        Rows,
        TableExport,
        TableImport,
        ExportAll,
        ImportAll
    };

    Kind kind = Kind::Download;
    int frames = 0;      // frames of the whole transfer (rows, for Rows)
    int done = 0;        // frames sent (received, for an upload; rows stored) so far
    int percent = 0;     // done * 100 / frames
    qint64 msLeft = -1;  // estimated time left; -1 before the first frame
    bool running = false;

    bool operator==(const TransferStatus&) const = default;
};

// "下载备份数据 45%，已发送 2100/4680 帧，预计剩余 26 秒" (the estimate only once known); for the
// work on tables "导入表格 45%，已保存 2100/4680 行，预计剩余 3 秒", or "导出表格 45%" for a
// file being written.
QString transferText(const TransferStatus& status);

// What a stopped transfer says about what went and what did not, e.g.
// "已取消：已发送 2100/4680 帧，未发送 2580 帧。"; the work on tables says that nothing was
// kept.
QString cancelledText(const TransferStatus& status);

}  // namespace zarvo
