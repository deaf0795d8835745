/*
 * Computes the largest input and output report lengths that a HID report descriptor declares.
 * parseReportDescriptor walks the items once: Global items update a running state, Input and
 * Output items add that state's bits to the total of the current report ID, and the largest total
 * per direction becomes a byte length. A structural error met on the way returns nullopt at once,
 * without partial lengths.
 */
#include "link/ReportDescriptor.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zarvo {

namespace {

enum ItemType { kMain = 0, kGlobal = 1, kLocal = 2 };

namespace main_tag {
constexpr int kInput = 0x8;
constexpr int kOutput = 0x9;
constexpr int kCollection = 0xA;
constexpr int kFeature = 0xB;
constexpr int kEndCollection = 0xC;
}  // namespace main_tag

namespace global_tag {
constexpr int kReportSize = 0x7;
constexpr int kReportId = 0x8;
constexpr int kReportCount = 0x9;
constexpr int kPush = 0xA;
constexpr int kPop = 0xB;
}  // namespace global_tag

// Far beyond any report a HID device may send; keeps the sums from overflowing.
constexpr quint64 kBitLimit = quint64{1} << 32;
constexpr int kStackLimit = 64;

// The Global values that affect report lengths. Push saves a copy and Pop restores it whole,
// report ID included.
struct GlobalState {
    quint64 reportSize = 0;
    quint64 reportCount = 0;
    int reportId = 0;
};

// Rounds up to whole bytes, so 9 bits take 2. The cap of 1 << 24 keeps the result, and the ID byte
// added to it later, well inside an int.
int bytesOf(quint64 bits) {
    return static_cast<int>(std::min<quint64>((bits + 7) / 8, 1 << 24));
}

}  // namespace

std::optional<ReportLengths> parseReportDescriptor(const QByteArray& descriptor) {
    const auto* d = reinterpret_cast<const quint8*>(descriptor.constData());
    const qsizetype n = descriptor.size();
    if (n == 0) return std::nullopt;

    std::array<quint64, 256> inputBits{};
    std::array<quint64, 256> outputBits{};
    bool anyInput = false;
    bool anyOutput = false;
    bool numbered = false;
    GlobalState state;
    std::vector<GlobalState> stack;
    int depth = 0;

    qsizetype pos = 0;
    while (pos < n) {
        const quint8 prefix = d[pos];
        if (prefix == 0xFE) {
            // Long item: size byte, tag byte, data. None of them matters for report lengths.
            if (pos + 2 >= n) return std::nullopt;
            const qsizetype size = d[pos + 1];
            if (pos + 3 + size > n) return std::nullopt;
            pos += 3 + size;
            continue;
        }
        const int sizeCode = prefix & 0x3;
        // Size code 3 stands for four data bytes. For example, prefix 0x95 splits into size 1,
        // type 1 (Global) and tag 9 (Report Count).
        const int size = sizeCode == 3 ? 4 : sizeCode;
        const int type = (prefix >> 2) & 0x3;
        const int tag = prefix >> 4;
        if (pos + 1 + size > n) return std::nullopt;
        quint32 value = 0;
        // Data bytes come lowest first, so 00 01 gives 256.
        for (int i = 0; i < size; ++i) value |= quint32{d[pos + 1 + i]} << (8 * i);
        pos += 1 + size;

        if (type == kGlobal) {
            switch (tag) {
                case global_tag::kReportSize:
                    state.reportSize = value;
                    break;
                case global_tag::kReportCount:
                    state.reportCount = value;
                    break;
                case global_tag::kReportId:
                    // Keeps the ID within 1 to 255, which makes it a valid index into the 256
                    // totals. Index 0 collects the fields declared before any report ID.
                    if (value == 0 || value > 255) return std::nullopt;
                    state.reportId = static_cast<int>(value);
                    numbered = true;
                    break;
                case global_tag::kPush:
                    if (static_cast<int>(stack.size()) >= kStackLimit) return std::nullopt;
                    stack.push_back(state);
                    break;
                case global_tag::kPop:
                    if (stack.empty()) return std::nullopt;
                    state = stack.back();
                    stack.pop_back();
                    break;
                default:
                    break;
            }
        } else if (type == kMain) {
            // Both factors come from 32-bit values, so their product fits in 64 bits before it is
            // capped.
            const quint64 bits = std::min(state.reportSize * state.reportCount, kBitLimit);
            switch (tag) {
                case main_tag::kInput:
                    // Several Input items of one report add up: eight fields of 1 bit and then one
                    // of 8 bits make 16 bits.
                    inputBits[state.reportId] =
                        std::min(inputBits[state.reportId] + bits, kBitLimit);
                    anyInput = true;
                    break;
                case main_tag::kOutput:
                    outputBits[state.reportId] =
                        std::min(outputBits[state.reportId] + bits, kBitLimit);
                    anyOutput = true;
                    break;
                case main_tag::kCollection:
                    if (++depth > kStackLimit) return std::nullopt;
                    break;
                case main_tag::kEndCollection:
                    if (--depth < 0) return std::nullopt;
                    break;
                case main_tag::kFeature:
                default:
                    break;
            }
        }
        // Local items (usages, strings, designators) do not change report lengths.
    }
    if (depth != 0) return std::nullopt;

    ReportLengths lengths;
    lengths.numbered = numbered;
    // The extra byte is counted even without report IDs: 64 fields of 8 bits are 512 bits or 64
    // bytes, so the length is 65. Without an Input item the length stays 0.
    if (anyInput)
        lengths.input = bytesOf(*std::max_element(inputBits.begin(), inputBits.end())) + 1;
    if (anyOutput)
        lengths.output = bytesOf(*std::max_element(outputBits.begin(), outputBits.end())) + 1;
    return lengths;
}

}  // namespace zarvo
