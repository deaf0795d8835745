/*
 * Checks how the replies to an upload request are put back together into parameters and table
 * rows. firstReply has to come first: it yields the parameters and tells whether to go on.
 * nextReply then takes the later replies until remaining reaches zero, and finish builds the rows
 * and gives them a file name. A bad later reply does not stop the reading; the failure shows in
 * the result of finish. Other tests call TableRecord::decode and ParameterBlock::fromHost directly
 * to fix how a single block is read.
 */
#include "protocol/ProtocolTestUtil.h"
#include "protocol/TableImage.h"
#include "protocol/TableRecord.h"
#include "protocol/UploadAssembler.h"

#include "link/Frame.h"

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

using Status = UploadAssembler::FirstStatus;

// The six bytes are sound, two of time, num, pause and voice. The 26 filler bytes cover the clock
// as well and bring the block to 32.
QByteArray paramBytes(const char* six) {
    return hex(six) + repeated(0xFF, 26);
}

// Feeds the replies as the upload does and returns the result.
UploadAssembler::Result run(const std::vector<Report>& replies,
                            UploadAssembler::First* first = nullptr) {
    UploadAssembler a;
    const auto f = a.firstReply(replies.at(0));
    // Handed out before the status is tested, so that the caller can also inspect a first reply
    // that ends the run.
    if (first) *first = f;
    if (f.status != Status::Continue) return {};
    // Stops when the assembler wants no more or when the replies run out; in the second case
    // finish has to notice what is missing.
    for (size_t i = 1; i < replies.size() && a.remaining() > 0; ++i) a.nextReply(replies[i]);
    return a.finish(QStringLiteral("备份"));
}

TEST(UploadAssembler, WorkedExampleGivesTheRowAndTheProfileValues) {
    SystemParameters p;
    p.hour = 12;
    p.minute = 34;
    p.second = 56;
    const RelationRow sent =
        callRow("A1B2C", "1", "ABCD", QStringLiteral("闪烁"), "VAVOR_03", "012.mp3");
    const auto image = TableImage::build(p, {sent});
    const auto replies = uploadReplies(image.bytes);
    ASSERT_EQ(replies.size(), 2u);
    // Index 5 of a report is its data length: 4 header bytes plus 54 of the 64 image bytes here,
    // then 4 plus the remaining 10.
    EXPECT_EQ(replies[0][5], 58);
    EXPECT_EQ(replies[1][5], 14);

    UploadAssembler::First first;
    const auto result = run(replies, &first);
    EXPECT_EQ(first.status, Status::Continue);
    EXPECT_TRUE(first.received);
    EXPECT_EQ(first.frameCount, 2);
    ASSERT_TRUE(first.params);

    EXPECT_EQ(first.params->sound, 9);
    EXPECT_EQ(first.params->time, 60);
    EXPECT_EQ(first.params->num, 8);
    EXPECT_EQ(first.params->pause, 30);
    EXPECT_EQ(first.params->voice, 0);
    EXPECT_FALSE(first.params->timeValid());  // the clock bytes are not read

    ASSERT_TRUE(result.ok);
    ASSERT_EQ(result.records.size(), 1u);
    RelationRow expected = sent;
    // The name given to finish is set on each row read back, so the row sent differs from the
    // result in this field.
    expected.fileName = QStringLiteral("备份");
    EXPECT_EQ(result.records[0], expected);
}

TEST(UploadAssembler, RoundTripOfMixedRows) {
    RelationRow own;
    own.code = "0F0F0";
    own.key = "2";
    own.type = QStringLiteral("取消自身");
    std::vector<RelationRow> rows = {
        callRow("12345", "1", QStringLiteral("一号"), QStringLiteral("静止"), "VAVOR_12",
                "001.mp3"),
        callRow("12345", "3", "ABC", QStringLiteral("闪烁"), {}, {}),
        own,
        cancelOthersRow("ABCDE", "9", {"ABC", QStringLiteral("一号"), "", "", "WXYZ"}),
    };
    // With these the table has 34 rows: 35 blocks of 32 bytes make 1120, sent in 21 frames.
    // Records are thus split between two replies and have to be joined again.
    for (int i = 0; i < 30; ++i)
        rows.push_back(callRow(QString::asprintf("%05X", i), "1", "DEFG", {}, {}, {}));
    const auto image = TableImage::build(SystemParameters{}, rows);
    ASSERT_TRUE(image.ok());
    const auto result = run(uploadReplies(image.bytes));
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(result.records.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        RelationRow expected = rows[i];
        expected.fileName = QStringLiteral("备份");
        if (i >= 4) expected.display = QStringLiteral("闪烁");  // empty mode travels as 1
        EXPECT_EQ(result.records[i], expected) << i;
    }
}

// A table image ends with a block of 0xFF filler for each row it skips (a call row without a
// display text); read back, such a block is no record, so a backup round trip does not turn it
// into a 取消其他 row of code FFFFF.
TEST(UploadAssembler, FillerBlocksAreNoRecords) {
    // The one row is skipped, so this image is the parameter block followed by 32 bytes of FF.
    const auto skipped = TableImage::build(SystemParameters{},
                                           {callRow("12345", "1", {}, {}, {}, {})});
    ASSERT_TRUE(skipped.ok());
    ASSERT_EQ(skipped.skipped, 1);
    const auto none = run(uploadReplies(skipped.bytes));
    ASSERT_TRUE(none.ok);
    EXPECT_TRUE(none.records.empty());

    const std::vector<RelationRow> rows = {
        callRow("12345", "1", "ABCD", QStringLiteral("静止"), {}, {})};
    const auto image = TableImage::build(SystemParameters{}, rows);
    ASSERT_TRUE(image.ok()) << image.error.toStdString();
    for (int fillers : {1, 2}) {
        const auto result = run(uploadReplies(image.bytes + repeated(0xFF, 32 * fillers)));
        ASSERT_TRUE(result.ok) << fillers;
        ASSERT_EQ(result.records.size(), 1u) << fillers;
        EXPECT_EQ(result.records[0].code, QStringLiteral("12345"));
    }
    // A record with one byte that is not filler stays a record.
    QByteArray almost = repeated(0xFF, 32);
    // The differing byte is the last of the block, so a filler check that stopped early would drop
    // this record.
    almost[31] = 0x00;
    const auto result = run(uploadReplies(image.bytes + almost));
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.records.size(), 2u);
}

// The text may describe at most 32 bytes; a longer one would make the filler count negative.
QByteArray recordBytes(const char* hexText) {
    QByteArray b = hex(hexText);
    return b + repeated(0xFF, 32 - static_cast<int>(b.size()));
}

// decode gets a bare pointer without a length, so the block has to hold a full record.
RelationRow decoded(const QByteArray& block) {
    return TableRecord::decode(reinterpret_cast<const quint8*>(block.constData()), "F");
}

TEST(TableRecordDecode, LettersFMeanNoFolderOrFile) {
    const RelationRow a = decoded(recordBytes("A1B2C1 00 41424344 00 4646 464646"));
    EXPECT_EQ(a.type, QStringLiteral("呼叫"));
    EXPECT_EQ(a.display, QStringLiteral("静止"));
    EXPECT_TRUE(a.folder.isEmpty());
    EXPECT_TRUE(a.mp3Name.isEmpty());

    // A single letter F is enough to mean none: 3046 is the folder 0F, and in the next record
    // 304632 is the file 0F2.
    const RelationRow b = decoded(recordBytes("A1B2C1 00 41424344 01 3046 303132"));
    EXPECT_TRUE(b.folder.isEmpty());
    EXPECT_EQ(b.mp3Name, "012.mp3");

    const RelationRow c = decoded(recordBytes("A1B2C1 00 41424344 07 3031 304632"));
    EXPECT_EQ(c.folder, "VAVOR_01");
    EXPECT_TRUE(c.mp3Name.isEmpty());
    EXPECT_TRUE(c.display.isEmpty());  // neither 0 nor 1
}

TEST(TableRecordDecode, CancelOwnRowHasNoTexts) {
    // The bytes after type 01 would be a name, mode, folder and file in a call row; here decode
    // leaves them out.
    const RelationRow r = decoded(recordBytes("123456 01 41424344 00 3031 303132"));
    EXPECT_EQ(r.code, "12345");
    EXPECT_EQ(r.key, "6");
    EXPECT_EQ(r.type, QStringLiteral("取消自身"));
    EXPECT_TRUE(r.name.isEmpty() && r.display.isEmpty() && r.folder.isEmpty() &&
                r.mp3Name.isEmpty());
    for (const auto& c : r.cancels) EXPECT_TRUE(c.isEmpty());
}

TEST(TableRecordDecode, CancelTextsEndAtTheFirstFF) {
    // The second slot is EF followed by FF. Reading is more lenient than writing here: encode
    // refuses a cancel text of two bytes.
    const RelationRow r = decoded(recordBytes("123456 02 41424344 4546FFFF"));
    EXPECT_EQ(r.type, QStringLiteral("取消其他"));
    EXPECT_EQ(r.cancels[0], "ABCD");
    EXPECT_EQ(r.cancels[1], "EF");
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(r.cancels[i].isEmpty());
    EXPECT_TRUE(r.name.isEmpty());
}

TEST(TableRecordDecode, EmptyBlockBecomesCancelOthersRowOfCodeFFFFF) {
    // The type byte FF is read as cancel others. Dropping filler blocks is the work of
    // UploadAssembler, so decode on its own does give this row.
    const RelationRow r = decoded(repeated(0xFF, 32));
    EXPECT_EQ(r.code, "FFFFF");
    EXPECT_EQ(r.key, "F");
    EXPECT_EQ(r.type, QStringLiteral("取消其他"));
    for (const auto& c : r.cancels) EXPECT_TRUE(c.isEmpty());
}

TEST(TableRecordDecode, ZeroAfterAThreeByteTextIsDropped) {
    const RelationRow call = decoded(recordBytes("123456 00 41424300 00 4646 464646"));
    EXPECT_EQ(call.name, "ABC");
    const RelationRow cancel = decoded(recordBytes("123456 02 41423100"));
    EXPECT_EQ(cancel.cancels[0], "AB1");
}

TEST(UploadAssembler, HostValuesOutsideTheLimitsAreReplaced) {
    // 12 is 18 for sound, 05DC is 1500 for time, 20 is 32 for num, FF is 255 for pause, and voice
    // is 7. Each is replaced on its own, and the replacements are not all the defaults: sound
    // becomes 5, not 9.
    const QByteArray data = hex("0001 0001") + paramBytes("12 05DC 20 FF 07");
    UploadAssembler a;
    const auto first = a.firstReply(makeReplyReport(cmd::kUploadTable, data));
    ASSERT_TRUE(first.params);
    EXPECT_EQ(first.params->sound, 5);
    EXPECT_EQ(first.params->time, 60);
    EXPECT_EQ(first.params->num, 8);
    EXPECT_EQ(first.params->pause, 60);
    EXPECT_EQ(first.params->voice, 1);
}

TEST(UploadAssembler, LimitValuesAndZerosAreKept) {
    // The pointer refers to a temporary, which lives until the end of this full expression;
    // fromHost has to be done with it by then. 04B0 is 1200, 10 is 16 and FA is 250, the highest
    // values kept.
    const auto p = ParameterBlock::fromHost(
        reinterpret_cast<const quint8*>(hex("09 04B0 10 FA 00").constData()));
    EXPECT_EQ(p.sound, 9);
    EXPECT_EQ(p.time, 1200);
    EXPECT_EQ(p.num, 16);
    EXPECT_EQ(p.pause, 250);
    EXPECT_EQ(p.voice, 0);
    const auto z = ParameterBlock::fromHost(
        reinterpret_cast<const quint8*>(hex("00 0000 00 00 01").constData()));
    EXPECT_EQ(z.num, 0);
    EXPECT_EQ(z.pause, 0);
    EXPECT_EQ(z.voice, 1);
}

TEST(UploadAssembler, ParameterBlockAloneIsSuccessWithoutRows) {
    const Report only =
        makeReplyReport(cmd::kUploadTable, hex("0001 0001") + paramBytes("09 003C 08 1E 00"));
    // 36 is the four header bytes plus the 32 of the parameter block, so a table without rows fits
    // in one reply.
    ASSERT_EQ(only[5], 36);
    UploadAssembler a;
    const auto first = a.firstReply(only);
    EXPECT_EQ(first.status, Status::Continue);
    EXPECT_EQ(a.remaining(), 0);
    const auto result = a.finish("F");
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.records.empty());
}

// Four rows and the parameters are 160 bytes, cut into 54, 54 and 52. The failure tests need three
// frames to have a reply left after a spoiled middle one.
std::vector<Report> threeFrameReplies() {
    std::vector<RelationRow> rows;
    for (int i = 0; i < 4; ++i)
        rows.push_back(callRow(QString::asprintf("%05X", i), "1", "ABCD", {}, {}, {}));
    const auto image = TableImage::build(SystemParameters{}, rows);
    auto replies = uploadReplies(image.bytes);
    EXPECT_EQ(replies.size(), 3u);
    return replies;
}

TEST(UploadAssembler, BadChecksumOfALaterReplyFailsAfterReadingTheRest) {
    auto replies = threeFrameReplies();
    const int l = replies[1][5];
    // The checksum comes right after the data, which starts at index 6. Flipping one bit is enough
    // to make it wrong.
    replies[1][6 + l] ^= 0x01;
    UploadAssembler a;
    ASSERT_EQ(a.firstReply(replies[0]).status, Status::Continue);
    EXPECT_EQ(a.remaining(), 2);
    a.nextReply(replies[1]);
    EXPECT_FALSE(a.received());
    EXPECT_EQ(a.remaining(), 1);  // the third is still read
    a.nextReply(replies[2]);
    EXPECT_EQ(a.remaining(), 0);
    const auto result = a.finish("F");
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.records.empty());
}

TEST(UploadAssembler, WrongHeaderOfALaterReplyFails) {
    auto replies = threeFrameReplies();
    replies[2][4] = 0xC1;  // another command; its checksum no longer matches either
    EXPECT_FALSE(run(replies).ok);
}

TEST(UploadAssembler, MissingLaterRepliesFail) {
    auto replies = threeFrameReplies();
    replies.pop_back();
    // The loop in run ends with one reply still owed, and finish must not pass the rows collected
    // so far as a whole table.
    EXPECT_FALSE(run(replies).ok);
}

TEST(UploadAssembler, WrongHeaderOfTheFirstReplyStillGivesTheParametersButFails) {
    auto replies = threeFrameReplies();
    replies[0][4] = 0xC1;
    const int l = replies[0][5];
    // The checksum is made right again, so that the command is the one thing wrong. It covers
    // direction, command and length as well as the data, hence l + 3 bytes from index 3.
    replies[0][6 + l] = frameChecksum(replies[0].data() + 3, l + 3);
    UploadAssembler::First first;
    const auto result = run(replies, &first);
    EXPECT_EQ(first.status, Status::Continue);
    EXPECT_FALSE(first.received);
    EXPECT_TRUE(first.params);
    EXPECT_FALSE(result.ok);
}

TEST(UploadAssembler, BadChecksumOfTheFirstReplyStoresNothing) {
    auto replies = threeFrameReplies();
    replies[0][6 + replies[0][5]] ^= 0x80;
    UploadAssembler a;
    const auto first = a.firstReply(replies[0]);
    EXPECT_EQ(first.status, Status::BadChecksum);
    EXPECT_FALSE(first.params);
    EXPECT_EQ(a.remaining(), 0);
    EXPECT_FALSE(a.finish("F").ok);

    Report tooLong = replies[1];
    // A length of 58 puts the checksum at index 64, the last byte of a 65-byte report; 59 would
    // put it past the end. Such a reply counts as a bad checksum.
    tooLong[5] = 59;
    EXPECT_EQ(a.firstReply(tooLong).status, Status::BadChecksum);
}

struct ShortCase {
    const char* label;
    QByteArray data;
    // Whether the parameters are still handed out although the reply fails. That needs the whole
    // 32-byte block after the header: 31 bytes give none, while a frame count of zero with a full
    // block gives them.
    bool params;
};
class ShortFirstReply : public ::testing::TestWithParam<ShortCase> {};
TEST_P(ShortFirstReply, FailsWithoutRows) {
    UploadAssembler a;
    const auto first = a.firstReply(makeReplyReport(cmd::kUploadTable, GetParam().data));
    EXPECT_EQ(first.status, Status::Failed);
    EXPECT_EQ(first.params.has_value(), GetParam().params);
    EXPECT_EQ(a.remaining(), 0);
    EXPECT_FALSE(a.finish("F").ok);
}
INSTANTIATE_TEST_SUITE_P(
    UploadAssembler, ShortFirstReply,
    ::testing::Values(ShortCase{"no data", {}, false},
                      ShortCase{"frame header only", hex("0001 0001"), false},
                      ShortCase{"block cut short", hex("0001 0001") + repeated(9, 31), false},
                      ShortCase{"frame count zero", hex("0000 0001") + repeated(9, 32), true}),
    [](const auto& info) {
        std::string n = info.param.label;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(UploadAssembler, LaterReplyWithoutFrameHeaderFails) {
    auto replies = threeFrameReplies();
    // The checksum is right, but two data bytes cannot hold the four-byte frame header. The reply
    // still uses up its turn, so remaining reaches zero after the next one.
    replies[1] = makeReplyReport(cmd::kUploadTable, hex("0003"));
    UploadAssembler a;
    ASSERT_EQ(a.firstReply(replies[0]).status, Status::Continue);
    a.nextReply(replies[1]);
    a.nextReply(replies[2]);
    EXPECT_EQ(a.remaining(), 0);
    EXPECT_FALSE(a.finish("F").ok);
}

}  // namespace
}  // namespace zarvo::test
