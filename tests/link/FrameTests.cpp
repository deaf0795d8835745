/*
 * Checks how frames for the host are built and how its replies are recognised. A report is 65
 * bytes: report ID 0, start mark 55 AA, then the payload of direction (01 to the host, 02 from
 * it), command, data length, data and checksum, with zeros up to the end. makePayload builds the
 * part from the direction on, makeReplyReport a whole reply, and IsValidReply judges one. Data is
 * limited to 58 bytes, since 6 bytes stand before it and the checksum follows it.
 */
#include "link/Frame.h"

#include <QString>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// The report starts as all zeros, so a short text leaves a zero tail and an empty one gives the
// all-zero report. The copy has no bound of its own: the text must not exceed 65 bytes.
Report reportFromHex(const char* text) {
    Report r{};
    const QByteArray b = hex(text);
    std::copy(b.begin(), b.end(), r.begin());
    return r;
}

struct PayloadCase {
    quint8 command;
    const char* data;
    const char* payload;
};

class PayloadTest : public ::testing::TestWithParam<PayloadCase> {};

// The checksum covers direction, command, length and data. For command C5 without data, 01 + C5 +
// 00 = C6, and its complement is 39, the last byte expected.
TEST_P(PayloadTest, FramesCommandLengthDataAndChecksum) {
    const PayloadCase& c = GetParam();
    EXPECT_EQ(makePayload(c.command, hex(c.data)).toHex(), QByteArray(c.payload));
}

// The payloads the operations send, as the host documentation lists them.
INSTANTIATE_TEST_SUITE_P(
    Commands, PayloadTest,
    ::testing::Values(PayloadCase{0xC5, "", "01c50039"}, PayloadCase{0xC4, "", "01c4003a"},
                      PayloadCase{0xC0, "00", "01c001003d"}, PayloadCase{0xC7, "", "01c70037"},
                      PayloadCase{0x5A, "", "015a00a4"}, PayloadCase{0x5B, "", "015b00a3"}));

TEST(FrameChecksum, IsNotOfLowByteOfSum) {
    // The carry is dropped before the complement: 0x201 keeps 01, which gives FE. With no bytes
    // the sum is 0, which gives FF.
    const quint8 bytes[] = {0xFF, 0xFF, 0x03};  // sum 0x201
    EXPECT_EQ(frameChecksum(bytes, 3), 0xFE);
    EXPECT_EQ(frameChecksum(bytes, 0), 0xFF);
}

struct ReplyCase {
    const char* name;
    const char* report;
    bool valid;
};

class ReplyRuleTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyRuleTest, Classifies) {
    EXPECT_EQ(IsValidReply(reportFromHex(GetParam().report)), GetParam().valid);
}

// Each refused report with a full frame breaks one rule. In DirectionPcToHost the checksum even
// fits its bytes (01 + C1 = C2, complement 3D), so the direction alone refuses it. A length of 59
// would put the checksum at index 65, one past the end, so a length must be checked before it is
// used as an index.
INSTANTIATE_TEST_SUITE_P(Reports, ReplyRuleTest,
                         ::testing::Values(ReplyCase{"DownloadAck", "0055aa02c1003c", true},
                                           ReplyCase{"FirmwareAck", "0055aa02c3003a", true},
                                           ReplyCase{"VersionV10", "0055aa02c50456312e304f", true},
                                           ReplyCase{"SearchExample",
                                                     "0055aa025a07dc853e13004d3a63", true},
                                           ReplyCase{"ChecksumOffByOne", "0055aa02c1003b", false},
                                           ReplyCase{"ReportIdOne", "0155aa02c1003c", false},
                                           ReplyCase{"DirectionPcToHost", "0055aa01c1003d", false},
                                           ReplyCase{"BadStartMark", "0055ab02c1003c", false},
                                           ReplyCase{"AllZero", "", false},
                                           ReplyCase{"LengthFiftyNine", "0055aa02c13b", false},
                                           ReplyCase{"LengthTwoFiftyFive", "0055aa02c1ff", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyRule, LengthFiftyEightPutsChecksumInLastByte) {
    const Report r = makeReplyReport(0xC2, QByteArray(58, '\x11'));
    EXPECT_EQ(r[5], 58);
    // The sum runs over 61 bytes from index 3: direction, command, length and 58 data bytes. The
    // data fills indexes 6 to 63, which leaves 64 for the checksum.
    EXPECT_EQ(r[64], frameChecksum(r.data() + 3, 61));
    EXPECT_TRUE(IsValidReply(r));
    Report spoiled = r;
    spoiled[64] ^= 0x01;
    EXPECT_FALSE(IsValidReply(spoiled));
}

TEST(ReplyReport, BuildsTheHostsFrame) {
    const Report r = makeReplyReport(0xC1, {});
    EXPECT_EQ(hexBytes(r.data(), 7), QStringLiteral("0055AA02C1003C"));
    EXPECT_TRUE(std::all_of(r.begin() + 7, r.end(), [](quint8 b) { return b == 0; }));

    const Report version = makeReplyReport(0xC5, QByteArray("V1.0"));
    EXPECT_EQ(hexBytes(version.data(), 11), QStringLiteral("0055AA02C50456312E304F"));
}

TEST(ReplyReport, CutsDataAtFiftyEightBytes) {
    // Twelve of the 70 bytes are dropped. Length byte and checksum describe the shortened data, so
    // the reply still passes as valid.
    const Report r = makeReplyReport(0xC2, QByteArray(70, '\x01'));
    EXPECT_EQ(r[5], 58);
    EXPECT_TRUE(IsValidReply(r));
}

TEST(HexBytes, UpperCasePairsWithoutSeparators) {
    const quint8 b[] = {0x00, 0x0A, 0xAB, 0xFF};
    EXPECT_EQ(hexBytes(b, 4), QStringLiteral("000AABFF"));
    EXPECT_EQ(hexBytes(b, 0), QString());
}

}  // namespace
}  // namespace zarvo
