#pragma once

#include <QByteArray>

#include <optional>

namespace zarvo {

// What the transport needs to know of a HID report descriptor.
struct ReportLengths {
    int input = 0;          // largest input report in bytes, report ID byte included; 0: none
    int output = 0;         // largest output report in bytes, report ID byte included; 0: none
    bool numbered = false;  // the descriptor declares report IDs
};

// Walks the items of a report descriptor and sums the report bits per report ID.
// nullopt when the descriptor is empty, truncated or its structure is broken
// (unbalanced collections or push/pop, report ID 0).
std::optional<ReportLengths> parseReportDescriptor(const QByteArray& descriptor);

// The lengths of the host (65 / 65, unnumbered), used when a descriptor cannot be read.
inline constexpr ReportLengths kHostReportLengths{65, 65, false};

}  // namespace zarvo
