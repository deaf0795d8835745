#include "model/TableCsv.h"
#include "model/TableFile.h"
#include "model/TableJson.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zarvo;

namespace {

RelationRow callRow(const QString& code, const QString& key, const QString& name) {
    RelationRow r;
    r.code = code;
    r.key = key;
    r.type = QStringLiteral("呼叫");
    r.name = name;
    r.display = QStringLiteral("静止");
    r.folder = QStringLiteral("/home/u/语音");
    r.mp3Name = QStringLiteral("3.mp3");
    r.cancels = {QStringLiteral("8101"), QString(), QStringLiteral("a,b"), QString(), QString()};
    r.noticeVoice = QStringLiteral("/home/u/ding dong.mp3");
    r.voices = {QStringLiteral("/v/1.mp3"),
                QStringLiteral("/v/O'Brien, \"x\".mp3"),
                QString(),
                QString(),
                QString(),
                QString(),
                QString(),
                QStringLiteral("/v/8.mp3")};
    return r;
}

RelationRow plainRow(const QString& code, const QString& key, const QString& type) {
    RelationRow r;
    r.code = code;
    r.key = key;
    r.type = type;
    return r;
}

struct RoundTripCase {
    const char* label;
    std::vector<RelationRow> rows;
};

std::vector<RoundTripCase> roundTripCases() {
    RelationRow spaced =
        callRow(QStringLiteral("0A12F"), QStringLiteral("1"), QStringLiteral("  ab"));
    RelationRow lineBreak =
        callRow(QStringLiteral("00123"), QStringLiteral("2"), QStringLiteral("包厢"));
    lineBreak.folder = QStringLiteral("a\r\nb\nc\\d\te");
    RelationRow surrogate =
        callRow(QStringLiteral("FFFFF"), QStringLiteral("9"), QStringLiteral("8'1"));
    surrogate.mp3Name = QStringLiteral("\U0001F600.mp3 ");
    return {
        {"empty table", {}},
        {"one empty row", {plainRow(QStringLiteral("12345"), QStringLiteral("1"), QString())}},
        {"GBK texts, apostrophes, commas, quotes",
         {callRow(QStringLiteral("12E45"), QStringLiteral("1"), QStringLiteral("大厅")),
          plainRow(QStringLiteral("12E45"), QStringLiteral("2"), QStringLiteral("取消自身")),
          plainRow(QStringLiteral("12E45"), QStringLiteral("3"), QStringLiteral("取消其他"))}},
        {"spaces at the ends, line breaks, leading zeros", {spaced, lineBreak, surrogate}},
    };
}

}  // namespace

TEST(TableFileTest, BothFormatsGiveBackEveryFieldAndTheSameBytes) {
    const SystemParameters params{.sound = 3, .time = 1200, .num = 16, .pause = 254, .voice = 1};
    for (const RoundTripCase& c : roundTripCases()) {
        for (TableFileFormat format : {TableFileFormat::Csv, TableFileFormat::Json}) {
            SCOPED_TRACE(std::string(c.label) +
                         (format == TableFileFormat::Csv ? " csv" : " json"));
            const std::optional<SystemParameters> p =
                format == TableFileFormat::Json ? std::optional(params) : std::nullopt;
            const QByteArray bytes = encodeTableFile(format, c.rows, p);
            const TableFileContent back = decodeTableFile(format, bytes);
            ASSERT_TRUE(back.ok()) << back.problems.front().message().toStdString();
            EXPECT_EQ(back.rows, c.rows);
            EXPECT_EQ(back.parameters, p);
            EXPECT_EQ(back.rowLines.size(), c.rows.size());
            EXPECT_EQ(encodeTableFile(format, back.rows, back.parameters), bytes);
        }
    }
}

TEST(TableFileTest, CsvStartsWithTheBomAndTheTwentyTwoHeadings) {
    const QByteArray bytes = encodeTableCsv({callRow(QStringLiteral("00001"), "1", "A")});
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "编号,特征码,键值,类型,显示内容,显示方式,语音目录,语音文件,取消1,取消2,取消3,取消4,取消5,"
        "提示音,语音1,语音2,语音3,语音4,语音5,语音6,语音7,语音8\r\n1,00001,1,呼叫,A,静止,")));
    EXPECT_EQ(tableCsvHeadings().size(), 22);
}

TEST(TableFileTest, JsonHasItsFormatAndVersionAndNoTime) {
    const SystemParameters params{.hour = 12, .minute = 30, .second = 5};
    const QByteArray bytes = encodeTableJson({callRow(QStringLiteral("00001"), "1", "A")}, params);
    EXPECT_TRUE(bytes.startsWith("{\n  \"format\": \"zarvo-table\",\n  \"version\": 1,\n"));
    EXPECT_FALSE(bytes.contains("hour"));
    const TableFileContent back = decodeTableJson(bytes);
    ASSERT_TRUE(back.parameters);
    EXPECT_FALSE(back.parameters->timeValid());
    EXPECT_EQ(back.parameters->sound, params.sound);

    // A path with a lone surrogate (no UTF-8 form), a byte order mark or a noncharacter (which
    // the reader would drop or refuse in raw form) survives as an escape.
    RelationRow odd = callRow(QStringLiteral("00001"), "1", "A");
    odd.voices[0] = QString(QChar(0xD800)) + QStringLiteral("x\\u0000") + QChar(0);
    odd.folder = QString(QChar(0xFEFF)) + QStringLiteral("y") + QChar(0xFFFF);
    const QByteArray oddBytes = encodeTableJson({odd}, std::nullopt);
    EXPECT_TRUE(oddBytes.contains("\\ud800x\\\\u0000\\u0000")) << oddBytes.constData();
    EXPECT_TRUE(oddBytes.contains("\\ufeffy\\uffff"));
    EXPECT_EQ(decodeTableJson(oddBytes).rows, std::vector<RelationRow>{odd});
}

TEST(TableFileTest, CsvFromASpreadsheetGetsItsCodesBack) {
    const QString heading = tableCsvHeadings().join(QLatin1Char(','));
    const QString rest = QStringLiteral(",1,呼叫,A,静止,,,,,,,,,,,,,,,,");
    // No BOM, LF endings: as a spreadsheet may save it.
    const QString text = heading + "\n1,123" + rest + "\n2,7" +
                         QString(rest).replace(",1,", ",2,") + "\n3,0A12F" + rest + "\n";
    const TableFileContent back = decodeTableFile(TableFileFormat::Csv, text.toUtf8());
    ASSERT_TRUE(back.ok()) << back.problems.front().message().toStdString();
    ASSERT_EQ(back.rows.size(), 3u);
    EXPECT_EQ(back.rows[0].code, QStringLiteral("00123"));
    EXPECT_EQ(back.rows[1].code, QStringLiteral("00007"));
    EXPECT_EQ(back.rows[2].code, QStringLiteral("0A12F"));
    EXPECT_EQ(back.rowLines, (std::vector<int>{2, 3, 4}));
}

TEST(TableFileTest, EveryFaultIsListedWithItsLine) {
    const QString heading = tableCsvHeadings().join(QLatin1Char(','));
    auto line = [](const QString& number, const QString& code, const QString& key,
                   const QString& type, const QString& name, const QString& mode,
                   const QString& cancel1 = QString()) {
        return QStringList{number, code, key, type, name, mode, "", "", cancel1, "", "",
                           "",     "",   "",  "",   "",   "",   "", "", "",      "", ""}
            .join(QLatin1Char(','));
    };
    struct Case {
        QString csvLine;
        QString expected;  // part of the message of line 2
    };
    const std::vector<Case> cases = {
        {line("1", "1.2E+46", "1", "呼叫", "A", "静止"), "科学计数法"},
        {line("1", "1E5", "1", "呼叫", "A", "静止"), "科学计数法"},
        {line("1", "12G45", "1", "呼叫", "A", "静止"), "5位十六进制"},
        {line("1", "123456", "1", "呼叫", "A", "静止"), "5位十六进制"},
        {line("1", "12345", "G", "呼叫", "A", "静止"), "键值"},
        {line("1", "12345", "1", "叫", "A", "静止"), "类型"},
        {line("1", "12345", "1", "呼叫", "大厅A", "静止"), "显示内容"},
        {line("1", "12345", "1", "呼叫", "A", "亮"), "显示方式"},
        {line("1", "12345", "1", "呼叫", "A", "静止", "ABCDE"), "取消1"},
        {"1,12345,1", "应有22列"},
        {"1,\"12345,1", "引号没有结束"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csvLine.toStdString());
        const QString text = heading + "\r\n" + c.csvLine + "\r\n";
        const TableFileContent back = decodeTableFile(TableFileFormat::Csv, text.toUtf8());
        ASSERT_EQ(back.problems.size(), 1u);
        EXPECT_EQ(back.problems[0].line, 2);
        EXPECT_TRUE(back.problems[0].message().startsWith(QStringLiteral("第2行：")));
        EXPECT_TRUE(back.problems[0].text.contains(c.expected))
            << back.problems[0].text.toStdString();
    }

    // Several faults at once, each at its own line; a quoted line break moves the lines on.
    const QString several = heading + "\r\n" + line("1", "12345", "1", "呼叫", "A", "静止") +
                            "\r\n" + line("2", "12345", "1", "呼叫", "\"B\nC\"", "静止") + "\r\n" +
                            line("3", "9E+9", "1", "", "", "") + "\r\n" +
                            line("4", "12345", "2", "呼叫", "A", "亮") + "\r\n";
    const TableFileContent back = decodeTableFile(TableFileFormat::Csv, several.toUtf8());
    std::vector<int> lines;
    for (const TableFileProblem& p : back.problems) lines.push_back(p.line);
    EXPECT_EQ(lines, (std::vector<int>{3, 5, 6}));  // duplicate key 1, scientific code, mode

    EXPECT_EQ(decodeTableFile(TableFileFormat::Csv, "x,y\r\n").problems.at(0).line, 1);
    EXPECT_FALSE(decodeTableFile(TableFileFormat::Csv, "\xEF\xBB\xBF\xFF\xFE").ok());
}

TEST(TableFileTest, JsonFaultsCarryTheirLines) {
    const QByteArray good = encodeTableJson(
        {callRow(QStringLiteral("00001"), "1", "A"), callRow(QStringLiteral("00002"), "1", "B")},
        SystemParameters{});
    struct Case {
        QByteArray from, to;
        int line;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"\"00002\"", "\"0000Z\"", 7, "5位十六进制"},
        {"\"key\": \"1\", \"type\": \"呼叫\", \"name\": \"B\"",
         "\"key\": 1, \"type\": \"呼叫\", \"name\": \"B\"", 7, "key"},
        {"\"sound\": 9", "\"sound\": 10", 4, "sound"},
        {"\"pause\": 30", "\"pause\": 0.5", 4, "pause"},
        {"\"version\": 1", "\"version\": 2", 1, "版本"},
        // Numbers far beyond any integer are refused like any other wrong number.
        {"\"version\": 1", "\"version\": 1e98", 1, "版本"},
        {"\"sound\": 9", "\"sound\": -1e300", 4, "sound"},
        {"zarvo-table", "other", 1, "format"},
        {"\"00002\", ", "\"00002\" ", 7, "JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        QByteArray bytes = good;
        ASSERT_TRUE(bytes.contains(c.from));
        bytes.replace(c.from, c.to);
        const TableFileContent back = decodeTableFile(TableFileFormat::Json, bytes);
        ASSERT_EQ(back.problems.size(), 1u);
        EXPECT_EQ(back.problems[0].line, c.line);
        EXPECT_TRUE(back.problems[0].text.contains(c.expected))
            << back.problems[0].text.toStdString();
    }
}

TEST(TableFileTest, ReadsOnlyRegularFilesByTheirExtension) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<RelationRow> rows{callRow(QStringLiteral("00001"), "1", "A")};
    for (const QString& name : {QStringLiteral("t.csv"), QStringLiteral("t.JSON")}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(encodeTableFile(tableFileFormatFor(name), rows, std::nullopt));
        f.close();
        const TableFileContent back = readTableFile(f.fileName());
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.rows, rows);
    }
    EXPECT_FALSE(readTableFile(dir.filePath("missing.csv")).ok());
    EXPECT_FALSE(readTableFile(dir.path()).ok());
    EXPECT_FALSE(readTableFile(QStringLiteral("/dev/zero")).ok());
}

// Every key an import meets goes through the one key rule: 0..9 and A..F in either case are
// taken and kept upper case, "c" and "C" of one code are the same key, anything else is refused.
TEST(TableFileTest, KeysAreHexadecimalDigitsOfEitherCase) {
    struct Case {
        const char* what;
        std::vector<RelationRow> rows;
        QStringList keys;      // as read, when there is no problem
        QStringList problems;  // the texts, in line order
    };
    auto row = [](const char* key, const char* code5 = "0A3F7") {
        return plainRow(QString::fromLatin1(code5), QString::fromLatin1(key),
                        QStringLiteral("取消自身"));
    };
    const std::vector<Case> cases = {
        {"digits and letters",
         {row("0"), row("A"), row("C"), row("F"), row("5"), row("9")},
         {"0", "A", "C", "F", "5", "9"},
         {}},
        {"lower case kept upper case",
         {row("a"), row("f"), row("c", "0a3f8")},
         {"A", "F", "C"},
         {}},
        {"c and C of one code", {row("C"), row("c")}, {}, {"特征码0A3F7的键值C重复"}},
        {"the same key of two codes", {row("c"), row("c", "0A3F8")}, {"C", "C"}, {}},
        {"no hexadecimal digit",
         {row("G"), row("10"), row(""), row("-")},
         {},
         {"键值\"G\"应为1位十六进制数字（0到9或A到F）",
          "键值\"10\"应为1位十六进制数字（0到9或A到F）",
          "键值\"\"应为1位十六进制数字（0到9或A到F）",
          "键值\"-\"应为1位十六进制数字（0到9或A到F）"}},
    };
    for (const Case& c : cases) {
        for (TableFileFormat format : {TableFileFormat::Csv, TableFileFormat::Json}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(format == TableFileFormat::Csv ? "CSV" : "JSON");
            const TableFileContent back =
                decodeTableFile(format, encodeTableFile(format, c.rows, std::nullopt));
            QStringList problems;
            for (const TableFileProblem& p : back.problems) problems << p.text;
            EXPECT_EQ(problems, c.problems);
            if (!c.problems.isEmpty()) continue;
            QStringList keys;
            for (const RelationRow& r : back.rows) keys << r.key;
            EXPECT_EQ(keys, c.keys);
        }
    }
}
