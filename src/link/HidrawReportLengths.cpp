/*
 * Finds a hidraw node's report lengths by parsing the descriptor sysfs holds for it, and falls
 * back to the host's fixed lengths.
 */
#include "link/HidrawReportLengths.h"

#include <QFile>
#include <QFileInfo>

namespace zarvo {

ReportLengths hidrawReportLengths(const QString& devicePath) {
    const QString node = QFileInfo(devicePath).fileName();
    QFile file(QStringLiteral("/sys/class/hidraw/%1/device/report_descriptor").arg(node));
    if (node.isEmpty() || !file.open(QIODevice::ReadOnly)) return kHostReportLengths;
    // The kernel caps descriptors at 4096 bytes.
    const std::optional<ReportLengths> lengths = parseReportDescriptor(file.read(4096));
    // Both directions are needed, so one missing length discards the other too.
    if (!lengths || lengths->input == 0 || lengths->output == 0) return kHostReportLengths;
    return *lengths;
}

}  // namespace zarvo
