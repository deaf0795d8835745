// Feeds any sequence of reports to the upload's reassembly, as a host (or a broken one) might
// send them. The first input byte picks whether headers and checksums are made right, so the
// fuzzer also reaches the reassembly itself and not only the rejections.
#include "link/Frame.h"
#include "protocol/TableRecord.h"
#include "protocol/UploadAssembler.h"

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

// The assembler sets aside 54 bytes per announced frame, up to 3.5 MB for a count of 65535.
// The rest of one input holds at most size / 65 further replies, so a count above that only
// costs time: it is folded to at most two more than the input can bring (still a host that
// falls silent). The checksum stays right when it was right.
void boundFrameCount(zarvo::Report& r, size_t size) {
    const int len = r[5];
    if (len < 2 || len > zarvo::kMaxDataLength) return;
    const int frames = (r[6] << 8) | r[7];
    const int limit = static_cast<int>(size / zarvo::kReportSize) + 2;
    if (frames <= limit) return;
    const bool sumOk = zarvo::frameChecksum(r.data() + 3, len + 3) == r[6 + len];
    const int folded = frames % (limit + 1);
    r[6] = static_cast<uint8_t>(folded >> 8);
    r[7] = static_cast<uint8_t>(folded & 0xFF);
    if (sumOk) r[6 + len] = zarvo::frameChecksum(r.data() + 3, len + 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool mend = (data[0] & 1) != 0;
    ++data;
    --size;

    zarvo::UploadAssembler assembler;
    zarvo::Report head = nextReport(data, size, mend);
    boundFrameCount(head, size);
    const auto first = assembler.firstReply(head);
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
