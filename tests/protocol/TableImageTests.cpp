/*
 * Pins down, byte by byte, the table image that is downloaded to the host. TableRecord::encode
 * turns a row into 32 bytes, or skips or refuses it; TableImage::build puts the encoded parameters
 * in front of those records; chunkPayloads cuts the image into frames of up to 54 bytes. The tests
 * follow that path with worked examples, then look at the record fields, the refusals and the
 * parameter block on their own.
 */
#include "protocol/ChunkFrame.h"
#include "protocol/ProtocolTestUtil.h"
#include "protocol/TableImage.h"
#include "protocol/TableRecord.h"

#include "common/GbkText.h"
#include "link/Frame.h"

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

SystemParameters exampleParams() {
    SystemParameters p;
    p.sound = 9;
    p.time = 60;
    p.num = 8;
    p.pause = 30;
    p.voice = 0;
    p.hour = 12;
    p.minute = 34;
    p.second = 56;
    return p;
}

RelationRow exampleRow() {
    return callRow("A1B2C", "1", "ABCD", QStringLiteral("闪烁"), "VAVOR_03", "012.mp3");
}

// Uses EXPECT because ASSERT needs a function that returns void; after a refusal the caller still
// goes on with whatever bytes encode left.
QByteArray recordOf(const RelationRow& row) {
    const auto enc = TableRecord::encode(row);
    EXPECT_EQ(enc.kind, TableRecord::Kind::Record) << enc.error.toStdString();
    return enc.bytes;
}

TEST(TableImage, WorkedExampleGivesBothPayloadsByteForByte) {
    const auto built = TableImage::build(exampleParams(), {exampleRow()});
    ASSERT_TRUE(built.ok());
    ASSERT_EQ(built.bytes.size(), 64);
    // Code and key share three bytes, then come the type, four bytes of name, the blink mode, two
    // characters of the folder (03) and three of the file (012). FF fills the other 18 bytes.
    EXPECT_EQ(built.bytes.mid(32), hex("A1B2C100 41424344 01 3033 303132") + repeated(0xFF, 18));

    const auto payloads = chunkPayloads(cmd::kDownloadTable, built.bytes);
    ASSERT_EQ(payloads.size(), 2u);
    // The first frame ends 22 bytes into the record: 14 of content and 8 of its 18 filler bytes.
    // The length 3A is 58, the four header bytes plus 54 of the image.
    const QByteArray first = hex("01C13A 0002 0001") + hex("09003C081E000C2238") +
                             repeated(0xFF, 23) + hex("A1B2C100 41424344 01 3033 303132") +
                             repeated(0xFF, 8) + hex("39");
    const QByteArray second = hex("01C10E 0002 0002") + repeated(0xFF, 10) + hex("35");
    EXPECT_EQ(payloads[0].toHex(' '), first.toHex(' '));
    EXPECT_EQ(payloads[1].toHex(' '), second.toHex(' '));
}

TEST(TableImage, TwentySevenRowsMakeSeventeenFrames) {
    std::vector<RelationRow> rows;
    // Starting at 0x10000 keeps each code five digits long, 10000 to 1001A; smaller numbers would
    // be padded with spaces.
    for (int i = 0; i < 27; ++i)
        rows.push_back(callRow(QStringLiteral("%1").arg(0x10000 + i, 5, 16).toUpper(), "1", "ABCD",
                               QStringLiteral("静止"), {}, {}));
    const auto built = TableImage::build(exampleParams(), rows);
    ASSERT_TRUE(built.ok());
    // 28 blocks of 32 bytes make 896, which is 16 frames of 54 and a last one of 32. The length
    // byte also counts the four header bytes, hence 58 and 36 below.
    EXPECT_EQ(built.bytes.size(), 896);
    EXPECT_EQ(TableImage::frameCountForRows(27), 17);
    const auto payloads = chunkPayloads(cmd::kDownloadTable, built.bytes);
    ASSERT_EQ(payloads.size(), 17u);
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(static_cast<quint8>(payloads[i][2]), 58) << i;
    EXPECT_EQ(static_cast<quint8>(payloads[16][2]), 36);
    EXPECT_EQ(payloads[16].size(), 32 + 8);
    // Sequence numbers run 1..17, each frame names the total.
    for (size_t i = 0; i < payloads.size(); ++i) {
        EXPECT_EQ(payloads[i].mid(3, 2), hex("0011"));
        EXPECT_EQ((static_cast<quint8>(payloads[i][5]) << 8) | static_cast<quint8>(payloads[i][6]),
                  static_cast<int>(i) + 1);
    }
}

TEST(TableImage, FrameCountFormulaMatchesCeiling) {
    // The extra block is the parameters: an empty table still needs one frame, and one row, 64
    // bytes in all, already needs two.
    for (int r = 0; r < 300; ++r)
        EXPECT_EQ(TableImage::frameCountForRows(r), ChunkFrame::frameCount((r + 1) * 32)) << r;
}

TEST(TableImage, CallRowWithoutDisplayTextTakesNoBlock) {
    const RelationRow empty = callRow("11111", "1", "", QStringLiteral("静止"), {}, {});
    RelationRow own;
    own.code = "22222";
    own.key = "3";
    own.type = QStringLiteral("取消自身");
    const auto built = TableImage::build(exampleParams(), {empty, own});
    ASSERT_TRUE(built.ok());
    EXPECT_EQ(built.records, 1);
    EXPECT_EQ(built.skipped, 1);
    // The skipped row still counts in the size, but its block goes to the end as filler; the
    // record of the next row follows the parameters directly.
    ASSERT_EQ(built.bytes.size(), 96);
    EXPECT_EQ(built.bytes.mid(32, 32), hex("222223 01") + repeated(0xFF, 28));
    EXPECT_EQ(built.bytes.mid(64, 32), repeated(0xFF, 32));
    const auto payloads = chunkPayloads(cmd::kDownloadTable, built.bytes);
    ASSERT_EQ(payloads.size(), 2u);
    EXPECT_EQ(payloads[0].size() - 8, 54);
    EXPECT_EQ(payloads[1].size() - 8, 42);
}

struct DisplayCase {
    const char* display;
    quint8 mode;
};
class DisplayMode : public ::testing::TestWithParam<DisplayCase> {};
TEST_P(DisplayMode, OnlySteadyGivesZero) {
    const auto rec = recordOf(callRow("A1B2C", "1", "ABCD", QString::fromUtf8(GetParam().display),
                                      "VAVOR_03", "012.mp3"));
    // Byte 8 comes after three bytes of code and key, the type and four bytes of name. An empty or
    // unknown text counts as blinking too.
    EXPECT_EQ(static_cast<quint8>(rec[8]), GetParam().mode);
}
INSTANTIATE_TEST_SUITE_P(TableRecord, DisplayMode,
                         ::testing::Values(DisplayCase{"静止", 0}, DisplayCase{"闪烁", 1},
                                           DisplayCase{"", 1}, DisplayCase{"other", 1}));

TEST(TableRecord, EmptyFolderAndFileAreSentAsLettersF) {
    const auto rec = recordOf(callRow("A1B2C", "1", "ABCD", QStringLiteral("静止"), {}, {}));
    // 46 is the letter F in ASCII, not the filler byte FF, which starts at byte 14.
    EXPECT_EQ(rec.mid(9, 5), hex("4646 464646"));
    EXPECT_EQ(rec.mid(14), repeated(0xFF, 18));
}

// The key is the low nibble of the feature code's third byte, whatever hexadecimal digit it
// is; a record read back gives it upper case, and a key in lower case is the same record.
TEST(TableRecord, EveryHexadecimalKeyIsTheLowNibbleOfTheThirdByte) {
    const QString digits = QStringLiteral("0123456789ABCDEF");
    for (int k = 0; k < 16; ++k) {
        const QString key = digits.mid(k, 1);
        SCOPED_TRACE(key.toStdString());
        const RelationRow row = callRow("0A3F7", key, "ABCD", QStringLiteral("静止"), {}, {});
        const QByteArray rec = recordOf(row);
        // Five code digits and one key digit pack into three bytes: 0A3F7 with key B is 0A 3F 7B.
        EXPECT_EQ(rec.mid(0, 3), QByteArray::fromHex(("0A3F7" + key).toLatin1()));
        EXPECT_EQ(static_cast<quint8>(rec[2]) & 0x0F, k);
        EXPECT_EQ(recordOf(callRow("0A3F7", key.toLower(), "ABCD", QStringLiteral("静止"), {}, {})),
                  rec);
        const RelationRow back =
            TableRecord::decode(reinterpret_cast<const quint8*>(rec.constData()), "f");
        EXPECT_EQ(back.code, QStringLiteral("0A3F7"));
        EXPECT_EQ(back.key, key);
    }
}

TEST(TableRecord, ThreeByteTextsEndInZero) {
    const auto rec = recordOf(callRow("A1B2C", "1", "ABC", QStringLiteral("静止"), {}, {}));
    EXPECT_EQ(rec.mid(4, 4), hex("41424300"));
}

TEST(TableRecord, ChineseDisplayTextTravelsAsGbk) {
    const QString name = QStringLiteral("一号");
    const auto rec = recordOf(callRow("A1B2C", "1", name, QStringLiteral("静止"), {}, {}));
    EXPECT_EQ(rec.mid(4, 4), *gbk::encode(name));
}

TEST(TableRecord, TypesOtherThanTheTwoNamedAreCancelOthers) {
    RelationRow row = cancelOthersRow("0000A", "F", {"AB1", "", "CDEF", "", "XYZ"});
    row.type = QStringLiteral("whatever");
    const auto rec = recordOf(row);
    EXPECT_EQ(rec.mid(0, 4), hex("0000AF 02"));
    // Five slots of four bytes start at byte 4. An empty one is all FF, and a three-byte text is
    // closed with a zero, so XYZ is 58 59 5A 00.
    EXPECT_EQ(rec.mid(4, 20), hex("41423100 FFFFFFFF 43444546 FFFFFFFF 58595A00"));
    EXPECT_EQ(rec.mid(24), repeated(0xFF, 8));
}

TEST(TableRecord, CancelOthersWithThreeByteText) {
    const auto rec = recordOf(cancelOthersRow("A1B2C", "1", {"AB1", "", "", "", ""}));
    EXPECT_EQ(rec.mid(3, 5), hex("02 41423100"));
    EXPECT_EQ(rec.mid(8), repeated(0xFF, 24));
}

struct RefusalCase {
    const char* label;
    RelationRow row;
    const char* mentions;
};
class Refusal : public ::testing::TestWithParam<RefusalCase> {};
// The error has to give code and key together, such as A1B2C1, and the Chinese name of the field
// it refuses.
TEST_P(Refusal, NamesTheRowAndSendsNothing) {
    const RefusalCase& c = GetParam();
    const auto enc = TableRecord::encode(c.row);
    EXPECT_EQ(enc.kind, TableRecord::Kind::Refused);
    EXPECT_TRUE(enc.error.contains(c.row.code + c.row.key)) << enc.error.toStdString();
    EXPECT_TRUE(enc.error.contains(QString::fromUtf8(c.mentions))) << enc.error.toStdString();

    // The whole image is refused with the same report, before any frame exists.
    const auto built = TableImage::build(SystemParameters{}, {exampleRow(), c.row});
    // The good row in front does not help: one refused row leaves no bytes at all.
    EXPECT_FALSE(built.ok());
    EXPECT_TRUE(built.bytes.isEmpty());
    EXPECT_EQ(built.error, enc.error);
}
// Cancel texts are numbered from 1 in the error, so the fifth slot gives 取消5. The emoji name is
// four UTF-16 units long, which leaves its missing GBK form as the reason to refuse it.
INSTANTIATE_TEST_SUITE_P(
    TableRecord, Refusal,
    ::testing::Values(
        RefusalCase{"cancel of two bytes", cancelOthersRow("A1B2C", "1", {"A1", "", "", "", ""}),
                    "取消1"},
        RefusalCase{"cancel of one byte", cancelOthersRow("A1B2C", "2", {"", "", "", "", "Z"}),
                    "取消5"},
        RefusalCase{"name of two bytes",
                    callRow("A1B2C", "3", "AB", QStringLiteral("静止"), {}, {}), "显示内容"},
        RefusalCase{"folder of six chars",
                    callRow("A1B2C", "4", "ABCD", QStringLiteral("静止"), "VAVOR_", {}),
                    "语音目录"},
        RefusalCase{"file of one char",
                    callRow("A1B2C", "5", "ABCD", QStringLiteral("静止"), {}, "1"), "语音文件"},
        RefusalCase{"code not hex", callRow("A1B2G", "1", "ABCD", QStringLiteral("静止"), {}, {}),
                    "十六进制"},
        RefusalCase{"code too short", callRow("A1B2", "1", "ABCD", QStringLiteral("静止"), {}, {}),
                    "十六进制"},
        RefusalCase{
            "name without GBK form",
            callRow("A1B2C", "6", QStringLiteral("AB\U0001F600"), QStringLiteral("静止"), {}, {}),
            "显示内容"}),
    [](const auto& info) {
        // GoogleTest takes just letters, digits and underscores in the name of a parameterised
        // case.
        std::string n = info.param.label;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(TableRecord, SkippedCallRowIsNotValidated) {
    // Nothing of a skipped row reaches the host, so its other texts do not matter.
    const auto enc = TableRecord::encode(callRow("XYZ", "", "", {}, "V", "1"));
    // A code that is too short and a file of one character are refused in the cases above, so the
    // empty name has to be looked at first.
    EXPECT_EQ(enc.kind, TableRecord::Kind::Skipped);
}

TEST(ParameterBlock, UnknownClockIsSentAsFF) {
    SystemParameters p = exampleParams();
    p.hour = p.minute = p.second = -1;
    EXPECT_EQ(ParameterBlock::encode(p).mid(0, 9), hex("09003C081E00FFFFFF"));
    p.time = 1200;
    // The time takes two bytes, the high one first: 1200 is 04B0.
    EXPECT_EQ(ParameterBlock::encode(p).mid(1, 2), hex("04B0"));
}

}  // namespace
}  // namespace zarvo::test
