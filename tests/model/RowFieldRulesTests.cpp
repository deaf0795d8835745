/*
 * Feeds rows to rowFieldFaults, first ones it must accept, then a copy of one good row with a
 * single field spoiled per case. Each spoiled row also travels as the second row of a table
 * through encodeTableJson and decodeTableFile, and through checkTable, and both paths must give
 * the very text rowFieldFaults gave. The cases hold just the start of that text, so its tail is
 * pinned by comparing the paths with each other.
 */
#include "model/RowFieldRules.h"

#include "common/KeyTypes.h"
#include "model/TableCheck.h"
#include "model/TableFile.h"
#include "model/TableJson.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zarvo;

namespace {

// The baseline must stay free of faults, since the cases change a copy of it and then demand
// exactly one. Its voice paths hold a space, quotes, Chinese characters and a character stored as
// a surrogate pair, so these are shown to be accepted where a lone surrogate is refused.
RelationRow gridRow() {
    RelationRow r;
    r.code = QStringLiteral("0A3F7");
    r.key = QStringLiteral("1");
    r.type = kTypeCall;
    r.name = QStringLiteral(" a01");
    r.display = kDisplaySteady;
    r.folder = QStringLiteral("VAVOR_00");
    r.mp3Name = QStringLiteral("001.mp3");
    r.noticeVoice = QStringLiteral("/srv/语音/叮咚 \"1\".mp3");
    r.voices[0] = QStringLiteral("/srv/语音/\U0001F600.mp3");
    return r;
}

struct Case {
    const char* what;
    std::function<void(RelationRow&)> change;
    QString fault;  // the start of the one fault
};

// Messages count the cancel texts and voices from 1 while the arrays count from 0: cancels[2] is
// reported as 取消3 and voices[7] as 语音8.
std::vector<Case> hostileCases() {
    // Built from a QChar because a NUL inside a C string literal would end the text there when it
    // becomes a QString.
    const QString nul(QChar(0));
    return {
        {"a folder up the tree", [](RelationRow& r) { r.folder = "../../x"; },
         "语音目录\"../../x\"应为VAVOR_加两位数字"},
        {"an absolute folder", [](RelationRow& r) { r.folder = "/etc"; }, "语音目录\"/etc\""},
        {"a folder of one digit", [](RelationRow& r) { r.folder = "VAVOR_1"; },
         "语音目录\"VAVOR_1\""},
        {"a folder with a path after it", [](RelationRow& r) { r.folder = "VAVOR_00/x"; },
         "语音目录\"VAVOR_00/x\""},
        {"a file up the tree", [](RelationRow& r) { r.mp3Name = "../001.mp3"; },
         "语音文件\"../001.mp3\"应为三位数字加.mp3"},
        {"a file of one digit", [](RelationRow& r) { r.mp3Name = "1.mp3"; }, "语音文件\"1.mp3\""},
        {"NUL in a display text", [nul](RelationRow& r) { r.name = "a" + nul + "b"; },
         "显示内容\"a\\x00b\"含有控制字符"},
        {"a line feed in a cancel text",
         [](RelationRow& r) {
             r.type = kTypeCancelOthers;
             r.cancels[2] = "a\nb";
         },
         "取消3\"a\\x0ab\"含有控制字符"},
        {"an escape sequence in a voice path",
         [](RelationRow& r) { r.voices[7] = "/v/\x1b]0;x\a"; },
         "语音8的路径\"/v/\\x1b]0;x\\x07\"含有控制字符"},
        {"a lone surrogate in the notice path",
         [](RelationRow& r) { r.noticeVoice = "/v/" + QString(QChar(0xD800)) + ".mp3"; },
         "提示音的路径"},
        {"a voice path of 10 MB",
         [](RelationRow& r) { r.voices[0] = "/" + QString(10 * 1024 * 1024, QLatin1Char('a')); },
         "语音1的路径超过4096个字节"},
    };
}

}  // namespace

TEST(RowFieldRules, TheGridsOwnRowsPass) {
    EXPECT_TRUE(rowFieldFaults(gridRow()).isEmpty());
    RelationRow big = gridRow();
    big.folder = QStringLiteral("VAVOR_100");  // voice number 100000 and on
    // The slash and kVoicePathMaxBytes - 1 letters make a path of exactly the limit, which is
    // still accepted.
    big.voices[1] = "/" + QString(kVoicePathMaxBytes - 1, QLatin1Char('a'));
    EXPECT_TRUE(rowFieldFaults(big).isEmpty());
    // Empty fields are no fault here, not even an empty code, key or type.
    EXPECT_TRUE(rowFieldFaults(RelationRow{}).isEmpty());
}

// What only a file can bring: refused by the import at its row's line, and reported by the
// check of rows already stored, with the same words.
TEST(RowFieldRules, ImportRefusesAndCheckReportsWhatTheGridNeverWrites) {
    for (const Case& c : hostileCases()) {
        SCOPED_TRACE(c.what);
        RelationRow r = gridRow();
        // Both rows have key 1, so the second needs another code; with the same one checkTable
        // would also report a repeat, which could take the first place read below.
        r.code = QStringLiteral("0A3F8");
        c.change(r);
        const QStringList faults = rowFieldFaults(r);
        ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
        EXPECT_TRUE(faults[0].startsWith(c.fault)) << faults[0].toStdString();
        EXPECT_LE(faults[0].size(), 120);  // a long or hostile field is cut, not printed whole

        const std::vector<RelationRow> rows{gridRow(), r};
        const TableFileContent imported =
            decodeTableFile(TableFileFormat::Json, encodeTableJson(rows, std::nullopt));
        ASSERT_EQ(imported.problems.size(), 1u);
        // This number depends on how encodeTableJson breaks its lines; a change of that layout
        // moves it.
        EXPECT_EQ(imported.problems[0].line, 6);  // the second row's line
        EXPECT_EQ(imported.problems[0].text, faults[0]);

        const TableCheckResult checked = checkTable(rows);
        // checkTable may add problems of its own to the row, so just the first is compared, and
        // the field's fault has to come first.
        ASSERT_GE(checked.problems.size(), 1u);
        EXPECT_EQ(checked.problems[0].row, 2);
        EXPECT_TRUE(checked.problems[0].isError());
        EXPECT_EQ(checked.problems[0].text, faults[0]);
    }
}
