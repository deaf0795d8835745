#pragma once

#include "link/ReportDescriptor.h"

#include <QString>

namespace zarvo {

// Report lengths of a Linux hidraw node such as /dev/hidraw3, read from the report descriptor
// the kernel shows at /sys/class/hidraw/<node>/device/report_descriptor (hidapi 0.13 cannot
// give them). The host's 65 / 65 when the descriptor cannot be read or names no reports.
// This is the one place that knows the sysfs layout; a build for another system replaces it.
ReportLengths hidrawReportLengths(const QString& devicePath);

}  // namespace zarvo
