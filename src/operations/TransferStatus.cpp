/*
 * Builds the progress line and the closing message of a stopped transfer from a TransferStatus.
 * Both public functions pick their wording by kind: edits over many rows first, then table work,
 * and whatever is left is counted in frames. They only format the figures they are given, so
 * counting and estimating happen before the call.
 */
#include "operations/TransferStatus.h"

#include <QCoreApplication>

namespace zarvo {

namespace {

// The switch has no default and names each kind; the empty string after it is reached only by a
// value outside the enumeration.
QString title(TransferStatus::Kind kind) {
    switch (kind) {
        case TransferStatus::Kind::Download:
            return QCoreApplication::translate("TransferStatus", "下载备份数据");
        case TransferStatus::Kind::Upload:
            return QCoreApplication::translate("TransferStatus", "上传备份数据");
        case TransferStatus::Kind::Upgrade:
            return QCoreApplication::translate("TransferStatus", "升级程序");
        case TransferStatus::Kind::Rows:
            return QCoreApplication::translate("TransferStatus", "设置所选行");
        case TransferStatus::Kind::TableExport:
            return QCoreApplication::translate("TransferStatus", "导出表格");
        case TransferStatus::Kind::TableImport:
            return QCoreApplication::translate("TransferStatus", "导入表格");
        case TransferStatus::Kind::ExportAll:
            return QCoreApplication::translate("TransferStatus", "备份全部");
        case TransferStatus::Kind::ImportAll:
            return QCoreApplication::translate("TransferStatus", "恢复全部备份");
    }
    return {};
}

// Imports and exports of table files (TableWork).
bool isTableWork(TransferStatus::Kind kind) {
    return kind == TransferStatus::Kind::TableExport || kind == TransferStatus::Kind::TableImport ||
           kind == TransferStatus::Kind::ExportAll || kind == TransferStatus::Kind::ImportAll;
}

// These two kinds count steps of a file rather than rows, so their texts leave out done and
// frames.
bool writesFile(TransferStatus::Kind kind) {
    return kind == TransferStatus::Kind::TableExport || kind == TransferStatus::Kind::ExportAll;
}

// Empty while msLeft is -1. Milliseconds round up, so 1 ms reads as 1 second and only 0 reads as
// 0.
QString estimate(const TransferStatus& s) {
    return s.msLeft >= 0 ? QCoreApplication::translate("TransferStatus", "，预计剩余 %1 秒")
                               .arg((s.msLeft + 999) / 1000)
                         : QString();
}

QString tableWorkText(const TransferStatus& s) {
    if (writesFile(s.kind))
        return QStringLiteral("%1 %2%").arg(title(s.kind)).arg(s.percent) + estimate(s);
    return QCoreApplication::translate("TransferStatus", "%1 %2%，已保存 %3/%4 行")
               .arg(title(s.kind))
               .arg(s.percent)
               .arg(s.done)
               .arg(s.frames) +
           estimate(s);
}

// The wording is from this program's side: an upload is received from the host, and the other
// kinds counted in frames are sent to it.
QString moved(TransferStatus::Kind kind) {
    return kind == TransferStatus::Kind::Upload
               ? QCoreApplication::translate("TransferStatus", "接收")
               : QCoreApplication::translate("TransferStatus", "发送");
}

}  // namespace

QString transferText(const TransferStatus& s) {
    // Rows returns early and is the one kind whose line carries no estimate.
    if (s.kind == TransferStatus::Kind::Rows) {
        return QCoreApplication::translate("TransferStatus", "%1 %2%，已设置 %3/%4 行")
            .arg(title(s.kind))
            .arg(s.percent)
            .arg(s.done)
            .arg(s.frames);
    }
    if (isTableWork(s.kind)) return tableWorkText(s);
    return QCoreApplication::translate("TransferStatus", "%1 %2%，已%3 %4/%5 帧")
               .arg(title(s.kind))
               .arg(s.percent)
               .arg(moved(s.kind))
               .arg(s.done)
               .arg(s.frames) +
           estimate(s);
}

QString cancelledText(const TransferStatus& s) {
    if (s.kind == TransferStatus::Kind::Rows) {
        return QCoreApplication::translate("TransferStatus",
                                           "已取消：%1 行中没有保存任何一行，语音文件保持原样。")
            .arg(s.frames);
    }
    // Must come before the isTableWork test, which is also true for exports; in the other order a
    // stopped export would get the import's message and not say that the existing file is
    // unchanged.
    if (writesFile(s.kind))
        return QCoreApplication::translate("TransferStatus",
                                           "已取消：文件没有写入，原有文件保持不变。");
    if (isTableWork(s.kind))
        return QCoreApplication::translate("TransferStatus", "已取消：没有保存任何数据。");
    // %1 stands twice and one arg() fills both. A download stopped at 2100 of 4680 frames reports
    // 2580 as not sent.
    QString text =
        QCoreApplication::translate("TransferStatus", "已取消：已%1 %2/%3 帧，未%1 %4 帧。")
            .arg(moved(s.kind))
            .arg(s.done)
            .arg(s.frames)
            .arg(s.frames - s.done);
    // Received frames alone store nothing, so the upload's text adds that no data was kept.
    if (s.kind == TransferStatus::Kind::Upload)
        text += QCoreApplication::translate("TransferStatus", "没有保存任何数据。");
    return text;
}

}  // namespace zarvo
