#include "simhost/FaultKinds.h"

#include <QStringList>

#include <algorithm>

namespace zarvo {

const std::vector<FaultKind>& faultKinds() {
    static const std::vector<FaultKind> kinds = {
        {QStringLiteral("none"), QStringLiteral("none"),
         QStringLiteral("disarm every fault; the host can be opened again, 65-byte reports")},
        {QStringLiteral("silent"), QStringLiteral("silent"),
         QStringLiteral("the host answers nothing (requests still change its state)")},
        {QStringLiteral("bad-checksum[=N]"), QStringLiteral("bad-checksum=2"),
         QStringLiteral("the Nth reply from now carries a checksum off by one")},
        {QStringLiteral("wrong-report-id[=N]"), QStringLiteral("wrong-report-id"),
         QStringLiteral("the Nth reply from now starts with report ID 0x01")},
        {QStringLiteral("wrong-direction[=N]"), QStringLiteral("wrong-direction"),
         QStringLiteral("the Nth reply from now says it goes from the PC to the host")},
        {QStringLiteral("bad-length[=N]"), QStringLiteral("bad-length"),
         QStringLiteral("the Nth reply from now has a length byte too large")},
        {QStringLiteral("other-first[=N]"), QStringLiteral("other-first=3"),
         QStringLiteral("before each of the next N answers, a reply of another command")},
        {QStringLiteral("unplug-after=N"), QStringLiteral("unplug-after=4"),
         QStringLiteral("the host disappears right after taking N more reports")},
        {QStringLiteral("slow-write"), QStringLiteral("slow-write"),
         QStringLiteral("writes do not complete within their time limit")},
        {QStringLiteral("wrong-ack"), QStringLiteral("wrong-ack"),
         QStringLiteral("a download or firmware transfer is refused (01) instead of acknowledged")},
        {QStringLiteral("open-refused"), QStringLiteral("open-refused"),
         QStringLiteral("opening the host fails with \"Permission denied\" (no udev rule)")},
        {QStringLiteral("oversize-reports"), QStringLiteral("oversize-reports"),
         QStringLiteral("the host announces 129-byte reports instead of 65")},
        {QStringLiteral("extra-devices=N"), QStringLiteral("extra-devices=2"),
         QStringLiteral("N other HID devices (keyboards, mice...) are listed beside the host")},
        {QStringLiteral("same-vendor-device"), QStringLiteral("same-vendor-device"),
         QStringLiteral("a device of the host's vendor with another product ID is listed")},
        {QStringLiteral("host-position=N"), QStringLiteral("host-position=1"),
         QStringLiteral("the host is listed at position N among the other devices")},
        {QStringLiteral("unplug"), QStringLiteral("unplug"),
         QStringLiteral("pull the host out of the USB port")},
        {QStringLiteral("plug"), QStringLiteral("plug"), QStringLiteral("put the host back in")},
    };
    return kinds;
}

QString faultKindsText() {
    qsizetype width = 0;
    for (const FaultKind& k : faultKinds()) width = std::max(width, k.spelling.size());
    QStringList lines;
    for (const FaultKind& k : faultKinds())
        lines << QStringLiteral("  %1  %2").arg(k.spelling.leftJustified(width), k.effect);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace zarvo
