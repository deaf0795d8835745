/*
 * Checks how a search reply becomes display texts and how a channel is encoded into the data of
 * such a reply. The seven data bytes hold a frequency, a DCS number and a tone period, each low
 * byte first. decodeSearchReply first judges the report, then puts a decimal point into the
 * frequency and turns the other two into names, with fixed texts when nothing matches. The last
 * test pins the order and the ends of the code and tone lists.
 */
#include "protocol/ChannelTables.h"
#include "protocol/ProtocolTestUtil.h"
#include "protocol/SearchReply.h"

#include "link/Frame.h"

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

// A valid reply of command 0x5A with the seven data bytes: frequency (3), DCS (2), period (2).
Report searchReply(int freq, int dcs, int period) {
    QByteArray d;
    // 4097500 is 3E85DC in hex and goes out as DC 85 3E; bits above the lowest 24 are dropped.
    d.append(char(freq & 0xFF)).append(char((freq >> 8) & 0xFF)).append(char((freq >> 16) & 0xFF));
    d.append(char(dcs & 0xFF)).append(char((dcs >> 8) & 0xFF));
    d.append(char(period & 0xFF)).append(char((period >> 8) & 0xFF));
    return makeReplyReport(cmd::kSearchA, d);
}

TEST(SearchReply, ExampleReplyDecodes) {
    // The data bytes start at index 6, and the byte at index 13 is the checksum, which the next
    // test changes.
    const Report r = reportOf(hex("00 55AA 02 5A 07 DC853E 1300 4D3A 63"));
    const SearchResult s = decodeSearchReply(r);
    ASSERT_TRUE(s.valid);
    EXPECT_EQ(s.pinlv, "409.7500");
    EXPECT_EQ(s.cdc1, "D023N");
    EXPECT_EQ(s.cdc2, "D023I");
    EXPECT_EQ(s.ctc1, "67.0");
    EXPECT_EQ(s.ctc2, "67.0");
}

TEST(SearchReply, InvalidReplyDecodesNothing) {
    Report r = reportOf(hex("00 55AA 02 5A 07 DC853E 1300 4D3A 63"));
    r[13] = 0x64;
    EXPECT_FALSE(decodeSearchReply(r).valid);
    EXPECT_FALSE(decodeSearchReply(Report{}).valid);  // the zeroed report of a timeout
    Report id = reportOf(hex("00 55AA 02 5A 07 DC853E 1300 4D3A 63"));
    id[0] = 0x01;
    EXPECT_FALSE(decodeSearchReply(id).valid);
}

TEST(SearchReply, LengthAndCommandAreNotCompared) {
    // Another command and nine data bytes instead of seven still decode, since makeReplyReport
    // builds a valid frame around them. D2 04 00 is 1234.
    const Report r = makeReplyReport(0xC4, hex("D20400 1300 4D3A 00 00"));
    const SearchResult s = decodeSearchReply(r);
    ASSERT_TRUE(s.valid);
    EXPECT_EQ(s.pinlv, ".1234");
}

TEST(SearchReply, ExampleChannelEncodesToTheExampleBytes) {
    EXPECT_EQ(encodeSearchReply(RadioChannel{}), hex("DC853E 1300 4D3A"));
    const RadioChannel wide{0x12345678, 0xABCD, 0x0102};
    EXPECT_EQ(encodeSearchReply(wide), hex("785634 CDAB 0201"));  // 24 bits of frequency
}

struct ChannelCase {
    RadioChannel channel;
    const char* pinlv;
    const char* cdc1;
    const char* ctc1;
};
class ChannelRoundTrip : public ::testing::TestWithParam<ChannelCase> {};
TEST_P(ChannelRoundTrip, EncodedChannelDecodesToItsTexts) {
    const ChannelCase& c = GetParam();
    const QByteArray data = encodeSearchReply(c.channel);
    ASSERT_EQ(data.size(), 7);
    const Report reply = makeReplyReport(cmd::kSearchA, data);
    EXPECT_EQ(reply, searchReply(static_cast<int>(c.channel.frequency & 0xFFFFFF), c.channel.dcs,
                                 c.channel.ctcssPeriodUs));
    const SearchResult s = decodeSearchReply(reply);
    ASSERT_TRUE(s.valid);
    EXPECT_EQ(s.pinlv, QString::fromUtf8(c.pinlv));
    EXPECT_EQ(s.cdc1, QString::fromUtf8(c.cdc1));
    EXPECT_EQ(s.ctc1, QString::fromUtf8(c.ctc1));
}
// 0x1234567 loses its top digit and becomes 0x234567, which is 2311527 and reads 231.1527. 0754 is
// written in octal, as the digits in a DCS name are, and so gives D754N.
INSTANTIATE_TEST_SUITE_P(
    SearchReply, ChannelRoundTrip,
    ::testing::Values(ChannelCase{{4097500, 19, 14925}, "409.7500", "D023N", "67.0"},
                      ChannelCase{{0xFFFFFF, 0754, 6200}, "1677.7215", "D754N", "159.8"},
                      ChannelCase{{0x1234567, 0x13, 0}, "231.1527", "D023N", "无"},
                      ChannelCase{{123, 0xFFFF, 10000}, ".123", "不符合CDC", "100.0"}));

TEST(InsertDecimalPoint, PointBeforeTheLastFourDigits) {
    EXPECT_EQ(InsertDecimalPoint("4097500"), "409.7500");
    EXPECT_EQ(InsertDecimalPoint("12345"), "1.2345");
    // Four digits or fewer get the point in front, with no leading zero and no padding: 123 reads
    // .123, not .0123.
    EXPECT_EQ(InsertDecimalPoint("1234"), ".1234");
    EXPECT_EQ(InsertDecimalPoint("123"), ".123");
    EXPECT_EQ(InsertDecimalPoint("0"), ".0");
}

TEST(SearchReply, ShortFrequenciesGetThePointInFront) {
    EXPECT_EQ(decodeSearchReply(searchReply(1234, 19, 14925)).pinlv, ".1234");
    EXPECT_EQ(decodeSearchReply(searchReply(123, 19, 14925)).pinlv, ".123");
    EXPECT_EQ(decodeSearchReply(searchReply(0xFFFFFF, 19, 14925)).pinlv, "1677.7215");
}

struct DcsCase {
    int number;
    const char* cdc1;
    const char* cdc2;
};
class Dcs : public ::testing::TestWithParam<DcsCase> {};
TEST_P(Dcs, FirstListedCodeOrNoMatch) {
    const SearchResult s = decodeSearchReply(searchReply(4097500, GetParam().number, 14925));
    EXPECT_EQ(s.cdc1, QString::fromUtf8(GetParam().cdc1));
    EXPECT_EQ(s.cdc2, QString::fromUtf8(GetParam().cdc2));
}
// 0x13 is 023 in octal, hence D023. Octal 0024 falls between the first two listed codes, 023 and
// 025, and matches neither; 512 is octal 1000, one digit more than a name holds.
INSTANTIATE_TEST_SUITE_P(
    SearchReply, Dcs,
    ::testing::Values(DcsCase{0, "不符合CDC", "不符合CDC"}, DcsCase{512, "不符合CDC", "不符合CDC"},
                      DcsCase{0xFFFF, "不符合CDC", "不符合CDC"}, DcsCase{0x13, "D023N", "D023I"},
                      DcsCase{0754, "D754N", "D754I"}, DcsCase{0024, "不符合CDC", "不符合CDC"}));

struct ToneCase {
    int period;
    const char* tone;
};
class Tone : public ::testing::TestWithParam<ToneCase> {};
TEST_P(Tone, FirstWindowInTableOrder) {
    const SearchResult s = decodeSearchReply(searchReply(4097500, 0x13, GetParam().period));
    EXPECT_EQ(s.ctc1, QString::fromUtf8(GetParam().tone));
    EXPECT_EQ(s.ctc2, QString::fromUtf8(GetParam().tone));
}
INSTANTIATE_TEST_SUITE_P(SearchReply, Tone,
                         ::testing::Values(ToneCase{6200, "159.8"}, ToneCase{10000, "100.0"},
                                           ToneCase{14925, "67.0"}, ToneCase{1, "无"},
                                           ToneCase{0, "无"}, ToneCase{65535, "无"},
                                           ToneCase{3929, "254.1"}));

TEST(ChannelTables, StandardLists) {
    const QStringList& dcs = DcsCodes();
    ASSERT_EQ(dcs.size(), 104);
    EXPECT_EQ(dcs.first(), "D023N");
    EXPECT_EQ(dcs.at(1), "D025N");
    EXPECT_EQ(dcs.at(2), "D026N");
    EXPECT_EQ(dcs.at(101), "D734N");
    EXPECT_EQ(dcs.at(102), "D743N");
    EXPECT_EQ(dcs.last(), "D754N");
    for (int i = 0; i < dcs.size(); ++i) {
        EXPECT_EQ(dcs[i].size(), 5);
        if (i > 0) {
            EXPECT_LT(dcs[i - 1], dcs[i]);
        }
    }

    const QStringList& tones = CtcssTones();
    ASSERT_EQ(tones.size(), 50);
    EXPECT_EQ(tones.mid(0, 3), QStringList({"67.0", "69.3", "71.9"}));
    EXPECT_EQ(tones.mid(47), QStringList({"241.8", "250.3", "254.1"}));
    // Compared as numbers, since as text 100.0 would sort before 67.0. The order matters because
    // the first matching window decides the tone.
    for (int i = 1; i < tones.size(); ++i) EXPECT_LT(tones[i - 1].toDouble(), tones[i].toDouble());
}

}  // namespace
}  // namespace zarvo::test
