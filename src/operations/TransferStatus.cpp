#include "operations/TransferStatus.h"

#include <QCoreApplication>

namespace zarvo {

namespace {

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
    }
    return {};
}

QString moved(TransferStatus::Kind kind) {
    return kind == TransferStatus::Kind::Upload
               ? QCoreApplication::translate("TransferStatus", "接收")
               : QCoreApplication::translate("TransferStatus", "发送");
}

}  // namespace

QString transferText(const TransferStatus& s) {
    if (s.kind == TransferStatus::Kind::Rows) {
        return QCoreApplication::translate("TransferStatus", "%1 %2%，已设置 %3/%4 行")
            .arg(title(s.kind))
            .arg(s.percent)
            .arg(s.done)
            .arg(s.frames);
    }
    QString text = QCoreApplication::translate("TransferStatus", "%1 %2%，已%3 %4/%5 帧")
                       .arg(title(s.kind))
                       .arg(s.percent)
                       .arg(moved(s.kind))
                       .arg(s.done)
                       .arg(s.frames);
    if (s.msLeft >= 0)
        text += QCoreApplication::translate("TransferStatus", "，预计剩余 %1 秒")
                    .arg((s.msLeft + 999) / 1000);
    return text;
}

QString cancelledText(const TransferStatus& s) {
    if (s.kind == TransferStatus::Kind::Rows) {
        return QCoreApplication::translate("TransferStatus",
                                           "已取消：%1 行中没有保存任何一行，语音文件保持原样。")
            .arg(s.frames);
    }
    QString text =
        QCoreApplication::translate("TransferStatus", "已取消：已%1 %2/%3 帧，未%1 %4 帧。")
            .arg(moved(s.kind))
            .arg(s.done)
            .arg(s.frames)
            .arg(s.frames - s.done);
    if (s.kind == TransferStatus::Kind::Upload)
        text += QCoreApplication::translate("TransferStatus", "没有保存任何数据。");
    return text;
}

}  // namespace zarvo
