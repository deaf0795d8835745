// Report descriptors come from whatever device is plugged in; the parser must survive any.
#include "link/ReportDescriptor.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<zarvo::ReportLengths> lengths = zarvo::parseReportDescriptor(bytes);
    if (!lengths) return 0;
    // No report means length 0; any report has at least its ID byte.
    if (lengths->input < 0 || lengths->output < 0) std::abort();
    if (lengths->input > (1 << 24) + 1 || lengths->output > (1 << 24) + 1) std::abort();
    // Parsing is a pure function of the bytes.
    const std::optional<zarvo::ReportLengths> again = zarvo::parseReportDescriptor(bytes);
    if (!again || again->input != lengths->input || again->output != lengths->output ||
        again->numbered != lengths->numbered) {
        std::abort();
    }
    return 0;
}
