/*
 * Checks how a raw HID report descriptor is turned into the buffer lengths for reading and
 * writing, and what happens when no descriptor or device can be had. Descriptors are written as
 * hex text, decoded to bytes and passed to the parser, which yields either a set of lengths or an
 * empty optional. Two tables drive the parser tests, one of well-formed descriptors with expected
 * lengths and one of malformed ones that must be refused. The remaining tests cover oversized
 * counts, the fallback for an unreadable node and the refusal to open an unlisted path.
 */
#include "link/HidapiBackend.h"
#include "link/HidrawReportLengths.h"
#include "link/ReportDescriptor.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// fromHex skips characters that are not hex digits, so a typo in a descriptor changes the bytes
// silently instead of failing here.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// A vendor-defined interface with one 64-byte input and one 64-byte output report, no IDs:
// the layout of the host.
const char* const kVendor64 =
    "0600FF"  // Usage Page (vendor 0xFF00)
    "0901"    // Usage 1
    "A101"    // Collection (Application)
    "0902"
    "1500"
    "26FF00"
    "7508"
    "9540"
    "8102"  // 64 x 8 bits Input
    "0903"
    "1500"
    "26FF00"
    "7508"
    "9540"
    "9102"  // 64 x 8 bits Output
    "C0";   // End Collection

// Expected lengths are in bytes and include one byte for the report ID even when the descriptor
// declares no IDs. A direction without any report is 0, not 1.
struct LengthCase {
    // Becomes the suffix of the test name, so it must be unique in its table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* descriptor;
    int input;
    int output;
    bool numbered;
};

class ReportLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ReportLengthTest, ComputesLargestReportsPlusIdByte) {
    const auto lengths = parseReportDescriptor(hex(GetParam().descriptor));
    // Must be an ASSERT: it leaves the test before the lines below dereference an empty optional.
    ASSERT_TRUE(lengths.has_value());
    EXPECT_EQ(lengths->input, GetParam().input);
    EXPECT_EQ(lengths->output, GetParam().output);
    EXPECT_EQ(lengths->numbered, GetParam().numbered);
}

// Bits of one report are summed first, then rounded up to bytes, then the ID byte is added.
// PushPop shows it: 1 bit plus 64 x 8 restored bits is 513 bits, 65 bytes after rounding, 66 with
// the ID byte.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, ReportLengthTest,
    ::testing::Values(
        LengthCase{"Vendor64", kVendor64, 65, 65, false},
        // ID 1: 8-byte input, 16-byte output; ID 2: 32-byte input. Largest per direction.
        LengthCase{"Numbered",
                   "0600FFA101"
                   "8501"
                   "7508"
                   "9508"
                   "8102"
                   "9510"
                   "9102"
                   "8502"
                   "9520"
                   "8102"
                   "C0",
                   33, 17, true},
        // 3 one-bit buttons and 5 padding bits share one byte.
        LengthCase{"BitFields",
                   "05010902A101"
                   "0509"
                   "7501"
                   "9503"
                   "8102"
                   "7505"
                   "9501"
                   "8103"
                   "C0",
                   2, 0, false},
        // Push keeps size 8 / count 64; the pushed state comes back after a one-bit detour.
        LengthCase{"PushPop",
                   "0600FFA101"
                   "7508"
                   "9540"
                   "A4"
                   "7501"
                   "9501"
                   "8102"
                   "B4"
                   "8102"
                   "C0",
                   66, 0, false},
        // Feature reports do not count.
        LengthCase{"FeatureOnly",
                   "0600FFA101"
                   "7508"
                   "9540"
                   "B102"
                   "C0",
                   0, 0, false},
        // A long item is skipped whole.
        LengthCase{"LongItem",
                   "0600FFA101"
                   "FE0201AABB"
                   "7508"
                   "9504"
                   "8102"
                   "C0",
                   5, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct MalformedCase {
    const char* name;
    const char* descriptor;
};

class MalformedDescriptorTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedDescriptorTest, IsRefused) {
    EXPECT_FALSE(parseReportDescriptor(hex(GetParam().descriptor)).has_value());
}

// TruncatedItem ends in 26, which announces two data bytes, with only FF left. TruncatedLongItem
// announces five data bytes and then stops.
INSTANTIATE_TEST_SUITE_P(Descriptors, MalformedDescriptorTest,
                         ::testing::Values(MalformedCase{"Empty", ""},
                                           MalformedCase{"TruncatedItem",
                                                         "0600FFA101750895408102C026FF"},
                                           MalformedCase{"EndWithoutCollection", "75089540C0"},
                                           MalformedCase{"CollectionNotClosed", "A101750895408102"},
                                           MalformedCase{"ReportIdZero", "A1018500750895408102C0"},
                                           MalformedCase{"PopWithoutPush", "A101B4C0"},
                                           MalformedCase{"TruncatedLongItem", "A101FE05"}),
                         [](const auto& info) { return std::string(info.param.name); });

// In 32-bit arithmetic the product would wrap to 1 bit and give a length of 2, so the bound of 65
// catches that.
TEST(ReportDescriptor, HugeCountsDoNotOverflow) {
    // Report size and count of 2^32 - 1 each.
    const auto lengths = parseReportDescriptor(hex("A10177FFFFFFFF97FFFFFFFF8102C0"));
    ASSERT_TRUE(lengths.has_value());
    EXPECT_GT(lengths->input, 65);
}

// The fallback equals what kVendor64 parses to: 65 bytes each way, no IDs.
TEST(ReportDescriptor, UnreadableNodeFallsBackToTheHostsLengths) {
    const ReportLengths lengths = hidrawReportLengths(QStringLiteral("/dev/no-such"));
    EXPECT_EQ(lengths.input, 65);
    EXPECT_EQ(lengths.output, 65);
    EXPECT_FALSE(lengths.numbered);
}

TEST(HidapiBackend, OpensOnlyEnumeratedPaths) {
    HidapiBackend backend;
    HidDeviceInfo info;
    info.path = QStringLiteral("/dev/hidraw-not-listed");
    QString error;
    EXPECT_EQ(backend.open(info, &error), nullptr);
    // The error has to name the refused path, not just report a failure.
    EXPECT_TRUE(error.contains(info.path));
}

}  // namespace
}  // namespace zarvo
