/*
 * Runs checkTable over small tables and compares the problems it lists by row, severity and
 * wording. Called with rows alone, it judges the rows and their repeats; given a folder as well,
 * it also looks for voice files and for calls that match the cancel texts. Errors are values that
 * are not valid, while warnings mark rows that the download leaves out and findings of the folder
 * check. The helpers start from one sendable call row and spoil copies of it, so a listed problem
 * can be traced to the field that was changed.
 */
#include "model/TableCheck.h"

#include "common/KeyTypes.h"
#include "protocol/TableRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

using Severity = TableCheckProblem::Severity;

// A call row without faults as long as the name has 3 or 4 bytes. Passing {} for folder or mp3 is
// not the same as leaving it out: {} gives an empty text, leaving it out gives the default file.
RelationRow callRow(const QString& name, const QString& folder = QStringLiteral("VAVOR_01"),
                    const QString& mp3 = QStringLiteral("001.mp3")) {
    RelationRow r;
    r.code = QStringLiteral("A1B2C");
    r.key = QStringLiteral("1");
    r.type = kTypeCall;
    r.name = name;
    r.display = kDisplaySteady;
    r.folder = folder;
    r.mp3Name = mp3;
    return r;
}

// Takes the row by value, so the row passed in keeps its code and key and can be used again in the
// same table.
RelationRow withCode(RelationRow r, const QString& code, const QString& key) {
    r.code = code;
    r.key = key;
    return r;
}

// Drops row number and code but keeps the order, so comparing with this list also pins which
// problem comes first. Tests that care about the row check it separately.
std::vector<std::pair<Severity, QString>> found(const TableCheckResult& result) {
    std::vector<std::pair<Severity, QString>> out;
    for (const TableCheckProblem& p : result.problems) out.emplace_back(p.severity, p.text);
    return out;
}

}  // namespace

// Each row alone: every fault the row has is listed, errors apart from warnings.
TEST(TableCheck, ListsEveryProblemOfARow) {
    RelationRow untyped = callRow(QStringLiteral("ABCD"));
    untyped.type.clear();
    RelationRow badType = callRow(QStringLiteral("ABCD"));
    badType.type = QStringLiteral("广播");
    RelationRow badMode = callRow(QStringLiteral("ABCD"));
    badMode.display = QStringLiteral("滚动");
    // Still has the display mode from callRow; a row that cancels its own call passes with it and
    // without any text.
    RelationRow own = withCode(callRow({}, {}, {}), QStringLiteral("0F0F0"), QStringLiteral("2"));
    own.type = kTypeCancelOwn;
    RelationRow others = callRow({}, {}, {});
    others.type = kTypeCancelOthers;
    others.display.clear();
    // Lengths count GBK bytes: "A1" has 2 and is too short, "AB1" has 3 and passes, "ABCDE" has 5
    // and is too long, and "二号" has two characters of 2 bytes, which makes 4 and passes. The empty
    // slot is skipped, and the messages name slots 1 and 4.
    others.cancels = {QStringLiteral("A1"), QStringLiteral("AB1"), QString(),
                      QStringLiteral("ABCDE"), QStringLiteral("二号")};

    // want is the full list in order, so a problem too many fails the case just as a missing one
    // does.
    struct Case {
        const char* what;
        RelationRow row;
        std::vector<std::pair<Severity, QString>> want;
    };
    // Within a row the code comes before the key, and folder and file before the display text. A
    // leading blank counts as a byte, so " abc" has the full 4. An empty text in a call row is a
    // warning, because the row is left out, while a text of 2 bytes is an error.
    const Case cases[] = {
        {"a call that can be sent", callRow(QStringLiteral(" abc")), {}},
        {"without folder and file", callRow(QStringLiteral("呼叫"), {}, {}), {}},
        {"cancel own", own, {}},
        {"untyped: left out", untyped, {{Severity::Warning, "没有设置类型，下发时不发送此行"}}},
        {"call without display text: left out",
         callRow({}),
         {{Severity::Warning, "呼叫行没有显示内容，下发时不发送此行"}}},
        // Fields the grid never writes are errors also in a row the download leaves out.
        {"voice folder and file the grid never writes, in a row left out",
         callRow({}, QStringLiteral("V"), QStringLiteral("1")),
         {{Severity::Error, "语音目录\"V\"应为VAVOR_加两位数字，如VAVOR_00"},
          {Severity::Error, "语音文件\"1\"应为三位数字加.mp3，如001.mp3"},
          {Severity::Warning, "呼叫行没有显示内容，下发时不发送此行"}}},
        {"three faults at once",
         callRow(QStringLiteral("AB"), QStringLiteral("VAVOR"), QStringLiteral("1")),
         {{Severity::Error, "语音目录\"VAVOR\"应为VAVOR_加两位数字，如VAVOR_00"},
          {Severity::Error, "语音文件\"1\"应为三位数字加.mp3，如001.mp3"},
          {Severity::Error, "显示内容\"AB\"少于3个字节"}}},
        {"display text too long",
         callRow(QStringLiteral("ABCDE")),
         {{Severity::Error, "显示内容\"ABCDE\"超过4个字节"}}},
        {"display text GBK cannot carry",
         callRow(QString::fromUtf8("\xF0\x9F\x98\x80")),
         {{Severity::Error, QString::fromUtf8("显示内容\"\xF0\x9F\x98\x80\"含有无法下发的字符")}}},
        {"code and key",
         withCode(callRow(QStringLiteral("ABCD")), QStringLiteral("12G4"), QStringLiteral("G")),
         {{Severity::Error, "特征码\"12G4\"应为5位十六进制数字"},
          {Severity::Error, "键值\"G\"应为1位十六进制数字（0到9或A到F）"}}},
        {"unknown type", badType, {{Severity::Error, "类型\"广播\"无效"}}},
        {"unknown display mode", badMode, {{Severity::Error, "显示方式\"滚动\"无效"}}},
        {"cancel texts",
         others,
         {{Severity::Error, "取消1\"A1\"少于3个字节"},
          {Severity::Error, "取消4\"ABCDE\"超过4个字节"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TableCheckResult result = checkTable({c.row});
        EXPECT_EQ(found(result), c.want);
        for (const TableCheckProblem& p : result.problems) {
            // The table holds one row, so its number is 1. The code of a problem is the five
            // digits with the key after them, as in A1B2C1.
            EXPECT_EQ(p.row, 1);
            EXPECT_EQ(p.code, c.row.code + c.row.key);
        }
        // Whatever the download's record building refuses is an error of the check.
        if (TableRecord::encode(c.row).kind == TableRecord::Kind::Refused) {
            EXPECT_TRUE(result.hasErrors());
        }
    }
}

TEST(TableCheck, NumbersRowsInTableOrderAndFindsRepeatedCodes) {
    // Has neither a type nor a display text, yet gives one warning, the one about the type.
    RelationRow untyped = withCode(callRow({}), QStringLiteral("A1B2C"), QStringLiteral("2"));
    untyped.type.clear();
    // Row 1 is fine. Row 3 repeats its code and its text is too short, which gives two errors, the
    // repeat first. Row 4 repeats it in small letters. Rows 2 and 5 are untyped and give a warning
    // each. That makes 3 errors and 2 warnings, in rows 2, 3, 3, 4, 5.
    const std::vector<RelationRow> rows = {
        callRow(QStringLiteral("ABCD")),
        untyped,
        callRow(QStringLiteral("AB")),
        withCode(callRow(QStringLiteral("EFGH")), QStringLiteral("a1b2c"), QStringLiteral("1")),
        untyped,  // an untyped repeat is left out, not a clash
    };
    const TableCheckResult result = checkTable(rows);
    ASSERT_EQ(result.problems.size(), 5u);
    EXPECT_EQ(result.errorCount(), 3);
    EXPECT_EQ(result.warningCount(), 2);
    EXPECT_TRUE(result.hasErrors());
    std::vector<int> numbers;
    for (const auto& p : result.problems) numbers.push_back(p.row);
    EXPECT_EQ(numbers, std::vector<int>({2, 3, 3, 4, 5}));
    EXPECT_EQ(result.problems[1].text, "与第1行的特征码重复");
    // Names row 1, not row 3, though both have this code: a repeat points to the first row that
    // has it.
    EXPECT_EQ(result.problems[3].text, "与第1行的特征码重复");  // case does not matter
    EXPECT_EQ(result.problems[2].message(), "第3行 特征码 A1B2C1 错误：显示内容\"AB\"少于3个字节");
    // messages picks one severity and keeps the table order.
    EXPECT_EQ(result.messages(Severity::Warning),
              QStringList({"第2行 特征码 A1B2C2 警告：没有设置类型，下发时不发送此行",
                           "第5行 特征码 A1B2C2 警告：没有设置类型，下发时不发送此行"}));
    EXPECT_EQ(result.summary(), "错误 3 个，警告 2 个");
    // The first row has no error by itself, and the later repeats are reported on their own rows,
    // not on it.
    EXPECT_FALSE(checkTable({rows[0]}).hasErrors());
    EXPECT_TRUE(checkTable({}).problems.empty());
}

// A single-key caller's key is its code's sixth digit, any hexadecimal digit: such rows pass,
// and "c" repeats "C" of the same code, as the host reads them.
TEST(TableCheck, KeysAreHexadecimalDigitsComparedWithoutCase) {
    // The five rows share one code and differ in the key, so they are not repeats: code and key
    // are compared together.
    std::vector<RelationRow> rows;
    for (const char* key : {"0", "A", "C", "F", "5"})
        rows.push_back(withCode(callRow(QStringLiteral("ABCD")), QStringLiteral("0A3F7"),
                                QString::fromLatin1(key)));
    EXPECT_TRUE(checkTable(rows).problems.empty()) << checkTable(rows).summary().toStdString();

    rows.push_back(
        withCode(callRow(QStringLiteral("ABCD")), QStringLiteral("0a3f7"), QStringLiteral("c")));
    rows.push_back(
        withCode(callRow(QStringLiteral("ABCD")), QStringLiteral("0A3F7"), QStringLiteral("X")));
    const TableCheckResult result = checkTable(rows);
    // Row 6, 0a3f7 with c, meets row 3, 0A3F7 with C. Row 7 has a key that is no hexadecimal digit
    // and gets that error alone.
    EXPECT_EQ(found(result), (std::vector<std::pair<Severity, QString>>{
                                 {Severity::Error, "与第3行的特征码重复"},
                                 {Severity::Error, "键值\"X\"应为1位十六进制数字（0到9或A到F）"}}));
    EXPECT_EQ(result.problems[0].row, 6);
    EXPECT_EQ(result.problems[1].row, 7);
}

// The check of 检查对应关系表 (given the configuration file's folder) warns about a call row with
// voices whose voice file is missing or empty; the download's check does not look.
TEST(TableCheck, WarnsAboutAMissingOrEmptyVoiceFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The slash at the end is needed: the messages expected below begin with this text and go
    // straight on with VAVOR_01.
    const QString folder = dir.path() + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(folder + "VAVOR_01"));
    // A failed ASSERT leaves just this lambda; the test goes on, though marked as failed. The file
    // is closed when f goes out of scope, so its bytes are on disk before the check looks.
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(folder + "VAVOR_01/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("001.mp3", "voice");
    write("002.mp3", QByteArray());
    // One numbered voice is enough to make the row need its file. The rows get different codes so
    // that no repeat joins the warnings.
    auto voiced = [](const char* code, const char* mp3) {
        RelationRow r = withCode(
            callRow(QStringLiteral("ABCD"), QStringLiteral("VAVOR_01"), QString::fromLatin1(mp3)),
            QString::fromLatin1(code), QStringLiteral("1"));
        r.voices[0] = QStringLiteral("/v/1.mp3");
        return r;
    };
    // 009.mp3 does not exist, but a row without voices needs no file, so row 4 gives no warning.
    RelationRow unvoiced = withCode(
        callRow(QStringLiteral("ABCD"), QStringLiteral("VAVOR_01"), QStringLiteral("009.mp3")),
        QStringLiteral("00004"), QStringLiteral("1"));
    // A notice voice alone also makes the file necessary: row 5 names the same missing 009.mp3 as
    // row 4 and is warned about.
    RelationRow noticeOnly = voiced("00005", "009.mp3");
    noticeOnly.voices[0].clear();
    noticeOnly.noticeVoice = QStringLiteral("/v/n.mp3");
    const std::vector<RelationRow> rows = {voiced("00001", "001.mp3"), voiced("00002", "002.mp3"),
                                           voiced("00003", "003.mp3"), unvoiced, noticeOnly};
    const TableCheckResult result = checkTable(rows, folder);
    EXPECT_EQ(found(result),
              (std::vector<std::pair<Severity, QString>>{
                  {Severity::Warning, "语音文件" + folder + "VAVOR_01/002.mp3为空"},
                  {Severity::Warning, "语音文件" + folder + "VAVOR_01/003.mp3不存在"},
                  {Severity::Warning, "语音文件" + folder + "VAVOR_01/009.mp3不存在"}}));
    std::vector<int> numbers;
    for (const auto& p : result.problems) numbers.push_back(p.row);
    EXPECT_EQ(numbers, std::vector<int>({2, 3, 5}));
    EXPECT_TRUE(checkTable(rows).problems.empty());
}

// The check of 检查对应关系表 warns about a cancel text of a 取消其他 row that no call row of the
// file shows (say after that call's text was changed), naming the row and the text.
TEST(TableCheck, WarnsAboutACancelTextThatNamesNoCall) {
    RelationRow others =
        withCode(callRow({}, {}, {}), QStringLiteral("0F0F0"), QStringLiteral("1"));
    others.type = kTypeCancelOthers;
    others.display.clear();
    // The first text matches the call in row 1. The second stands just in the untyped row and the
    // fourth in no row. The fifth differs from the first by its capital letter, so unlike codes
    // these texts are compared with case. The empty third slot is skipped.
    others.cancels = {QStringLiteral(" a01"), QStringLiteral(" a02"), QString(),
                      QStringLiteral("二号"), QStringLiteral(" A01")};
    RelationRow untyped =
        withCode(callRow(QStringLiteral(" a02")), QStringLiteral("0F0F1"), QStringLiteral("1"));
    untyped.type.clear();  // its text is no call's
    const std::vector<RelationRow> rows = {
        withCode(callRow(QStringLiteral(" a01")), QStringLiteral("0F0F2"), QStringLiteral("1")),
        others, untyped};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder is empty, but the call row has no voices, so its missing 001.mp3 adds no warning
    // to the list.
    const TableCheckResult result = checkTable(rows, dir.path() + QLatin1Char('/'));
    std::vector<std::pair<int, QString>> warnings;
    for (const TableCheckProblem& p : result.problems)
        if (!p.isError()) warnings.emplace_back(p.row, p.message());
    // Row 2 gives its three warnings in slot order, and the missing type of row 3 follows. That
    // last one does not depend on the folder, so it is the single warning left when the folder is
    // not given.
    EXPECT_EQ(warnings, (std::vector<std::pair<int, QString>>{
                            {2, "第2行 特征码 0F0F01 警告：取消2\" a02\"不是任何呼叫行的显示内容"},
                            {2, "第2行 特征码 0F0F01 警告：取消4\"二号\"不是任何呼叫行的显示内容"},
                            {2, "第2行 特征码 0F0F01 警告：取消5\" A01\"不是任何呼叫行的显示内容"},
                            {3, "第3行 特征码 0F0F11 警告：没有设置类型，下发时不发送此行"}}));
    EXPECT_FALSE(result.hasErrors());
    // The download's check does not look.
    EXPECT_EQ(checkTable(rows).warningCount(), 1);
}
