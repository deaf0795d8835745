// Feeds any sequence of reports to the upload's reassembly, as a host (or a broken one) might
// send them. The first input byte picks whether headers and checksums are made right, so the
// fuzzer also reaches the reassembly itself and not only the rejections.
#include "protocol/TableRecord.h"
#include "protocol/UploadAssembler.h"
#include "link/Frame.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

zarvo::Report nextReport(const uint8_t*& data, size_t& size, bool mend) {
    zarvo::Report r{};
    const size_t n = size < r.size() ? size : r.size();
    std::memcpy(r.data(), data, n);
    data += n;
    size -= n;
    if (mend) {
        r[0] = 0x00;
        r[1] = 0x55;
        r[2] = 0xAA;
        r[3] = zarvo::kDirHostToPc;
        r[4] = zarvo::cmd::kUploadTable;
        if (r[5] <= zarvo::kMaxDataLength)
            r[6 + r[5]] = zarvo::frameChecksum(r.data() + 3, r[5] + 3);
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool mend = (data[0] & 1) != 0;
    ++data;
    --size;

    zarvo::UploadAssembler assembler;
    const auto first = assembler.firstReply(nextReport(data, size, mend));
    if (first.status == zarvo::UploadAssembler::FirstStatus::Continue) {
        // A short input stands for a host that falls silent; the frame count may announce more
        // replies than ever come.
        while (assembler.remaining() > 0 && size > 0)
            assembler.nextReply(nextReport(data, size, mend));
    }
    const auto result = assembler.finish(QStringLiteral("fuzz"));
    if (!result.ok && !result.records.empty()) __builtin_trap();

    // Every 32-byte block reads as some row.
    zarvo::Report block = nextReport(data, size, false);
    const zarvo::RelationRow row = zarvo::TableRecord::decode(block.data(), QStringLiteral("fuzz"));
    if (row.code.size() != 5 || row.key.size() != 1) __builtin_trap();
    return 0;
}
