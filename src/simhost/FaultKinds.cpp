#include "simhost/FaultKinds.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace zarvo {

QString FaultKind::effectText() const {
    return QCoreApplication::translate("zarvo::FaultKinds", effect);
}

const std::vector<FaultKind>& faultKinds() {
    static const std::vector<FaultKind> kinds = {
        {QStringLiteral("none"), QStringLiteral("none"),
         QT_TRANSLATE_NOOP("zarvo::FaultKinds", "解除所有故障；主机可再次打开，报告为 65 字节")},
        {QStringLiteral("silent"), QStringLiteral("silent"),
         QT_TRANSLATE_NOOP("zarvo::FaultKinds", "主机不作任何应答（请求仍会改变其状态）")},
        {QStringLiteral("bad-checksum[=N]"), QStringLiteral("bad-checksum=2"),
         QT_TRANSLATE_NOOP("zarvo::FaultKinds", "从现在起第 N 个应答的校验和差 1")},
        {QStringLiteral("wrong-report-id[=N]"), QStringLiteral("wrong-report-id"),
         QT_TRANSLATE_NOOP("zarvo::FaultKinds", "从现在起第 N 个应答以报告 ID 0x01 开头")},
        {QStringLiteral("wrong-direction[=N]"), QStringLiteral("wrong-direction"),
         QT_TRANSLATE_NOOP("zarvo::FaultKinds", "从现在起第 N 个应答标为由电脑发往主机")},
        {QStringLiteral("bad-length[=N]"), QStringLiteral("bad-length"),
         QT_TRANSLATE_NOOP("zarvo::FaultKinds", "从现在起第 N 个应答的长度字节过大")},
        {QStringLiteral("other-first[=N]"), QStringLiteral("other-first=3"),
         QT_TRANSLATE_NOOP("zarvo::FaultKinds", "接下来 N 个应答之前，各先送出一个其他命令的应答")},
        {QStringLiteral("unplug-after=N"), QStringLiteral("unplug-after=4"),
         QT_TRANSLATE_NOOP("zarvo::FaultKinds", "主机再收到 N 个报告后立即消失")},
        {QStringLiteral("slow-write"), QStringLiteral("slow-write"),
         QT_TRANSLATE_NOOP("zarvo::FaultKinds", "写入不能在时限内完成")},
        {QStringLiteral("wrong-ack"), QStringLiteral("wrong-ack"),
         QT_TRANSLATE_NOOP("zarvo::FaultKinds", "下载或程序传送被拒绝（01），而非确认")},
        {QStringLiteral("open-refused"), QStringLiteral("open-refused"),
         QT_TRANSLATE_NOOP("zarvo::FaultKinds",
                           "打开主机失败，提示 \"Permission denied\"（缺少 udev 规则）")},
        {QStringLiteral("oversize-reports"), QStringLiteral("oversize-reports"),
         QT_TRANSLATE_NOOP("zarvo::FaultKinds", "主机声明报告为 129 字节，而非 65 字节")},
        {QStringLiteral("extra-devices=N"), QStringLiteral("extra-devices=2"),
         QT_TRANSLATE_NOOP("zarvo::FaultKinds",
                           "主机之外另列出 N 个其他 HID 设备（键盘、鼠标等）")},
        {QStringLiteral("same-vendor-device"), QStringLiteral("same-vendor-device"),
         QT_TRANSLATE_NOOP("zarvo::FaultKinds", "列出一个与主机同厂商、产品 ID 不同的设备")},
        {QStringLiteral("host-position=N"), QStringLiteral("host-position=1"),
         QT_TRANSLATE_NOOP("zarvo::FaultKinds", "主机在其他设备中列于第 N 位")},
        {QStringLiteral("unplug"), QStringLiteral("unplug"),
         QT_TRANSLATE_NOOP("zarvo::FaultKinds", "把主机从 USB 口拔出")},
        {QStringLiteral("plug"), QStringLiteral("plug"),
         QT_TRANSLATE_NOOP("zarvo::FaultKinds", "把主机插回")},
    };
    return kinds;
}

QString faultKindsText() {
    qsizetype width = 0;
    for (const FaultKind& k : faultKinds()) width = std::max(width, k.spelling.size());
    QStringList lines;
    for (const FaultKind& k : faultKinds())
        lines << QStringLiteral("  %1  %2").arg(k.spelling.leftJustified(width), k.effectText());
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace zarvo
