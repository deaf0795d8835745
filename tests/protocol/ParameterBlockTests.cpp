/*
 * Checks how system parameters are packed into a 32-byte block and read back. encode writes the
 * values, then three clock bytes, then FF as filler. fromHost reads the values and leaves the
 * clock at -1, while clockBytes takes out just the clock. A clock of -1 stands for none and is
 * written as FF FF FF.
 */
#include "protocol/ParameterBlock.h"
#include "protocol/ProtocolTestUtil.h"

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

SystemParameters withClock(int hour, int minute, int second) {
    SystemParameters p;
    p.hour = hour;
    p.minute = minute;
    p.second = second;
    return p;
}

TEST(ParameterBlock, DefaultsAreTheProfileDefaultsWithoutAClock) {
    // 60 is sent as 003C, 8 as 08 and 30 as 1E. Nine bytes of content and 23 of filler make up the
    // 32.
    EXPECT_EQ(ParameterBlock::encode(SystemParameters{}),
              hex("09 003C 08 1E 00 FFFFFF") + repeated(0xFF, 23));
}

TEST(ParameterBlock, NumbersHighByteFirstThenTheClock) {
    const SystemParameters p{.sound = 3,
                             .time = 0x1234,
                             .num = 16,
                             .pause = 250,
                             .voice = 1,
                             .hour = 23,
                             .minute = 59,
                             .second = 0};
    const QByteArray block = ParameterBlock::encode(p);
    ASSERT_EQ(block.size(), ParameterBlock::kSize);
    // The time 23:59:00 becomes 17 3B 00: the numbers go out in binary, not as decimal digits.
    EXPECT_EQ(block, hex("03 1234 10 FA 01 173B00") + repeated(0xFF, 23));
}

// Values in the host's ranges come back as they were sent; the clock is not read.
class HostRoundTrip : public ::testing::TestWithParam<SystemParameters> {};
TEST_P(HostRoundTrip, InRangeValuesComeBackUnchanged) {
    const SystemParameters sent = GetParam();
    const QByteArray block = ParameterBlock::encode(sent);
    SystemParameters expected = sent;
    expected.hour = expected.minute = expected.second = -1;
    EXPECT_EQ(ParameterBlock::fromHost(reinterpret_cast<const quint8*>(block.constData())),
              expected);
}
INSTANTIATE_TEST_SUITE_P(ParameterBlock, HostRoundTrip,
                         ::testing::Values(SystemParameters{},
                                           SystemParameters{0, 0, 0, 0, 0, 0, 0, 0},
                                           SystemParameters{9, 1200, 16, 250, 1, 23, 59, 59},
                                           SystemParameters{5, 300, 1, 1, 0, 12, 34, 56}));

TEST(ParameterBlock, ClockBytesReadBackAsSent) {
    EXPECT_EQ(ParameterBlock::clockBytes(ParameterBlock::encode(withClock(12, 34, 56))),
              hex("0C2238"));
    EXPECT_EQ(ParameterBlock::clockBytes(ParameterBlock::encode(withClock(-1, -1, -1))),
              hex("FFFFFF"));
    // A whole image: the clock of its first block.
    const QByteArray image = ParameterBlock::encode(withClock(0, 0, 1)) + repeated(0x22, 32);
    EXPECT_EQ(ParameterBlock::clockBytes(image), hex("000001"));
    // Eight bytes end before the seconds, so nothing is returned; nine are enough, even without
    // the filler.
    EXPECT_TRUE(ParameterBlock::clockBytes(hex("09 003C 08 1E 00 0C22")).isEmpty());
    EXPECT_EQ(ParameterBlock::clockBytes(hex("09 003C 08 1E 00 0C2238")), hex("0C2238"));
}

}  // namespace
}  // namespace zarvo::test
