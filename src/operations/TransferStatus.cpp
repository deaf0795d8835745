#include "operations/TransferStatus.h"

#include <QCoreApplication>

namespace zarvo {

namespace {

QString title(TransferStatus::Kind kind) {
    switch (kind) {
        case TransferStatus::Kind::Download:
            return QStringLiteral("下载备份数据");
        case TransferStatus::Kind::Upload:
            return QStringLiteral("上传备份数据");
        case TransferStatus::Kind::Upgrade:
            return QStringLiteral("升级程序");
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

bool isTableWork(TransferStatus::Kind kind) {
    return kind != TransferStatus::Kind::Download && kind != TransferStatus::Kind::Upload &&
           kind != TransferStatus::Kind::Upgrade;
}

bool writesFile(TransferStatus::Kind kind) {
    return kind == TransferStatus::Kind::TableExport || kind == TransferStatus::Kind::ExportAll;
}

QString estimate(const TransferStatus& s) {
    return s.msLeft >= 0 ? QStringLiteral("，预计剩余 %1 秒").arg((s.msLeft + 999) / 1000)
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

QString moved(TransferStatus::Kind kind) {
    return kind == TransferStatus::Kind::Upload ? QStringLiteral("接收") : QStringLiteral("发送");
}

}  // namespace

QString transferText(const TransferStatus& s) {
    if (isTableWork(s.kind)) return tableWorkText(s);
    QString text = QStringLiteral("%1 %2%，已%3 %4/%5 帧")
                       .arg(title(s.kind))
                       .arg(s.percent)
                       .arg(moved(s.kind))
                       .arg(s.done)
                       .arg(s.frames);
    if (s.msLeft >= 0) text += QStringLiteral("，预计剩余 %1 秒").arg((s.msLeft + 999) / 1000);
    return text;
}

QString cancelledText(const TransferStatus& s) {
    if (writesFile(s.kind))
        return QCoreApplication::translate("TransferStatus",
                                           "已取消：文件没有写入，原有文件保持不变。");
    if (isTableWork(s.kind))
        return QCoreApplication::translate("TransferStatus", "已取消：没有保存任何数据。");
    QString text = QStringLiteral("已取消：已%1 %2/%3 帧，未%1 %4 帧。")
                       .arg(moved(s.kind))
                       .arg(s.done)
                       .arg(s.frames)
                       .arg(s.frames - s.done);
    if (s.kind == TransferStatus::Kind::Upload) text += QStringLiteral("没有保存任何数据。");
    return text;
}

}  // namespace zarvo
