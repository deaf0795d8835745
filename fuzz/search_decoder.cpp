// Decodes any report as a frequency-search reply. The first input byte picks whether the frame
// rule is made to hold, so the decoding itself is reached.
#include "protocol/SearchReply.h"
#include "link/Frame.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool mend = (data[0] & 1) != 0;
    zarvo::Report r{};
    const size_t n = size - 1 < r.size() ? size - 1 : r.size();
    std::memcpy(r.data(), data + 1, n);
    if (mend) {
        r[0] = 0x00;
        r[1] = 0x55;
        r[2] = 0xAA;
        r[3] = zarvo::kDirHostToPc;
        if (r[5] <= zarvo::kMaxDataLength)
            r[6 + r[5]] = zarvo::frameChecksum(r.data() + 3, r[5] + 3);
    }
    const zarvo::SearchResult s = zarvo::decodeSearchReply(r);
    if (s.valid && (s.pinlv.isEmpty() || s.cdc1.isEmpty() || s.ctc1 != s.ctc2)) __builtin_trap();
    if (mend && r[5] <= zarvo::kMaxDataLength && !s.valid) __builtin_trap();
    return 0;
}
