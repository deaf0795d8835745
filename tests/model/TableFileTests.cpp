/*
 * Checks that a table of rows survives being written as CSV or JSON and read back, and that
 * damaged input is refused with the right line. Rows are built in memory by two helpers, encoded
 * to bytes, sometimes altered or saved in a temporary directory, then decoded and compared with
 * the rows, line numbers and problem texts expected. Later tests hold the row-by-row and
 * piece-by-piece readers to the result of the whole read. The tests share only the helpers and no
 * state, so they can run in any order.
 */
#include "model/TableCsv.h"
#include "model/TableFile.h"
#include "model/TableJson.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace zarvo;

namespace {

// Puts awkward values where a writer is likely to slip: a comma in the third cancel, an
// apostrophe, a comma and quotes in the second voice, a space in the notice path. The first and
// eighth voices are set with empty ones between them, so a lost or shifted column changes the row.
// Tests that look for exact output depend on these values.
RelationRow callRow(const QString& code, const QString& key, const QString& name) {
    RelationRow r;
    r.code = code;
    r.key = key;
    r.type = QStringLiteral("呼叫");
    r.name = name;
    r.display = QStringLiteral("静止");
    r.folder = QStringLiteral("VAVOR_00");
    r.mp3Name = QStringLiteral("003.mp3");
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

// Leaves every other field at its default, which shows that empty cells come back as empty fields.
RelationRow plainRow(const QString& code, const QString& key, const QString& type) {
    RelationRow r;
    r.code = code;
    r.key = key;
    r.type = type;
    return r;
}

// The label goes into the failure trace, as the rows themselves would be hard to recognise there.
struct RoundTripCase {
    const char* label;
    std::vector<RelationRow> rows;
};

// Each case aims at one kind of loss: no rows at all, a row with hardly any content, text that
// needs quoting or a non-ASCII encoding, and white space or line breaks that a reader might trim
// or normalise.
std::vector<RoundTripCase> roundTripCases() {
    RelationRow spaced =
        callRow(QStringLiteral("0A12F"), QStringLiteral("1"), QStringLiteral("  ab"));
    RelationRow lineBreak =
        callRow(QStringLiteral("00123"), QStringLiteral("2"), QStringLiteral("包厢"));
    // Mixes CR LF, a lone LF, a backslash and a tab in one field. A reader that turned every line
    // break into one kind, or took the backslash for an escape in CSV, would give back another
    // text.
    lineBreak.folder = QStringLiteral("a\r\nb\nc\\d\te");
    RelationRow surrogate =
        callRow(QStringLiteral("FFFFF"), QStringLiteral("9"), QStringLiteral("8'1"));
    // U+1F600 lies outside the basic plane, so it takes two UTF-16 units in the QString and four
    // bytes in UTF-8. The space after .mp3 has to survive too.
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
            // Only JSON is given parameters. For CSV the optional is empty, and the comparison
            // below then demands that the CSV reader reports none.
            const std::optional<SystemParameters> p =
                format == TableFileFormat::Json ? std::optional(params) : std::nullopt;
            const QByteArray bytes = encodeTableFile(format, c.rows, p);
            // The formats keep any text; the grid's rules are checked apart from them.
            const TableFileContent back =
                format == TableFileFormat::Csv ? decodeTableCsv(bytes) : decodeTableJson(bytes);
            // The streamed text is evaluated only when the assertion fails, so front() is not
            // called on the empty list of a good read.
            ASSERT_TRUE(back.ok()) << back.problems.front().message().toStdString();
            EXPECT_EQ(back.rows, c.rows);
            EXPECT_EQ(back.parameters, p);
            EXPECT_EQ(back.rowLines.size(), c.rows.size());
            // Encoding the decoded table again must give identical bytes. This catches a
            // difference that comparing rows could miss, such as a null QString against an empty
            // one, which compare equal.
            EXPECT_EQ(encodeTableFile(format, back.rows, back.parameters), bytes);
        }
    }
}

TEST(TableFileTest, CsvStartsWithTheBomAndTheTwentyTwoHeadings) {
    const QByteArray bytes = encodeTableCsv({callRow(QStringLiteral("00001"), "1", "A")});
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Skips the three bytes of the byte order mark, so that the text starts at the first heading.
    const QString text = QString::fromUtf8(bytes.mid(3));
    // Fixes the exact start of the output. Code, key and display text are written as formulas such
    // as ="00001", which keeps the leading zeros in a spreadsheet, while the row number, type and
    // display mode stay bare.
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "编号,特征码,键值,类型,显示内容,显示方式,语音目录,语音文件,取消1,取消2,取消3,取消4,取消5,"
        "提示音,语音1,语音2,语音3,语音4,语音5,语音6,语音7,语音8\r\n1,=\"00001\",=\"1\",呼叫,=\"A\","
        "静止,")));
    EXPECT_EQ(tableCsvHeadings().size(), 22);
}

TEST(TableFileTest, JsonHasItsFormatAndVersionAndNoTime) {
    // The clock fields are set on purpose: they must not reach the file, and after reading
    // timeValid() has to be false even though 12:30:05 went in.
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
    // Reading the escapes must restore the same UTF-16 units, including the lone surrogate that
    // UTF-8 could not carry.
    EXPECT_EQ(decodeTableJson(oddBytes).rows, std::vector<RelationRow>{odd});
}

TEST(TableFileTest, CsvFromASpreadsheetKeepsItsCodesOrIsRefused) {
    const QString heading = tableCsvHeadings().join(QLatin1Char(','));
    // Holds the twenty columns after row number and code, so a line made of number, code and this
    // has the 22 columns of the heading.
    const QString rest = QStringLiteral(",1,呼叫,A,静止,,,,,,,,,,,,,,,,");
    // No BOM, LF endings and plain codes: as a spreadsheet may save it, and as the export once
    // wrote it.
    const QString text =
        heading + "\n1,00123" + rest + "\n2,\"12E45\"" + rest + "\n3,0A12F" + rest + "\n";
    const TableFileContent back = decodeTableFile(TableFileFormat::Csv, text.toUtf8());
    ASSERT_TRUE(back.ok()) << back.problems.front().message().toStdString();
    ASSERT_EQ(back.rows.size(), 3u);
    EXPECT_EQ(back.rows[0].code, QStringLiteral("00123"));
    // 12E45 could be read as a number with an exponent, but it has five hexadecimal digits and
    // must stay a code.
    EXPECT_EQ(back.rows[1].code, QStringLiteral("12E45"));
    EXPECT_EQ(back.rows[2].code, QStringLiteral("0A12F"));
    // Lines count from 1 and the heading takes the first, so the rows start at 2.
    EXPECT_EQ(back.rowLines, (std::vector<int>{2, 3, 4}));

    // 12E01 and 00123 after a spreadsheet read them as numbers: nothing is padded.
    for (const QString& code :
         {QStringLiteral("120"), QStringLiteral("123"), QStringLiteral("7")}) {
        SCOPED_TRACE(code.toStdString());
        const QString changed = heading + "\n1,0A12F" + rest + "\n2," + code + rest + "\n";
        const TableFileContent refused = decodeTableFile(TableFileFormat::Csv, changed.toUtf8());
        ASSERT_EQ(refused.problems.size(), 1u);
        EXPECT_EQ(refused.problems[0].line, 3);
        // The message has to mention 文本 (text), the cell format that keeps such codes whole.
        EXPECT_TRUE(refused.problems[0].text.contains(QStringLiteral("文本")));
    }
}

TEST(TableFileTest, CsvWritesCodesKeysAndDisplayTextsSoASpreadsheetKeepsThem) {
    // The codes are all valid five-digit ones that a spreadsheet would take for numbers: 12E01
    // would turn into 120, 7E000 into 7 and 00123 into 123.
    const QStringList codes = {"12E01", "1E003", "12E03", "00E12", "7E000", "00123"};
    const QStringList names = {" 001", "+123", "  ab", "1", "a\"b,", "true", "'x", "=1"};
    std::vector<RelationRow> rows;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        RelationRow r = callRow(codes[i], QStringLiteral("1"), names[i]);
        // With six codes and eight names, i + 2 ends at index 7. The first six names are tried as
        // display texts and the last six as cancels, so 'x and =1 appear only as cancels.
        r.cancels[0] = names[i + 2];
        r.voices[0] = QStringLiteral("001.mp3");
        r.voices[1] = QStringLiteral("/v/a.mp3");
        rows.push_back(r);
    }
    const QByteArray bytes = encodeTableCsv(rows);
    const QString text = QString::fromUtf8(bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n1,=\"12E01\",=\"1\",呼叫,=\" 001\",静止,")))
        << text.toStdString();
    // Two protections are stacked here: the apostrophe marks a text that starts like a formula,
    // and the ="..." form keeps the cell a text.
    EXPECT_TRUE(text.contains(QStringLiteral(",=\"'+123\",静止,")));
    // Quotes are doubled twice, once for the formula and once for the CSV field. The text a"b,
    // becomes ="a""b," as a formula; its comma and quotes then force CSV quoting, so the one inner
    // quote ends up as four.
    EXPECT_TRUE(text.contains(QStringLiteral(",\"=\"\"a\"\"\"\"b,\"\"\",")));
    EXPECT_TRUE(text.contains(QStringLiteral(",=\"'=1\",")));
    // The formula form depends on the content in the voice columns: 001.mp3 gets it, while a path
    // starting with a slash is written bare.
    EXPECT_TRUE(text.contains(QStringLiteral(",=\"001.mp3\",/v/a.mp3,")));
    const TableFileContent back = decodeTableCsv(bytes);
    ASSERT_TRUE(back.ok()) << back.problems.front().message().toStdString();
    // The reader has to take off the layers in reverse order: CSV quoting, formula, then
    // apostrophe.
    EXPECT_EQ(back.rows, rows);

    // What Calc saves after showing the formulas: each text quoted, apostrophes kept.
    const QString saved =
        tableCsvHeadings().join(QLatin1Char(',')) +
        "\n1,\"12E01\",\"1\",\"呼叫\",\" 001\",\"静止\",\"/home/u/语音\",\"3.mp3\","
        "\"'=1\",,,,,,,,,,,,,\n";
    const TableFileContent fromCalc = decodeTableCsv(saved.toUtf8());
    ASSERT_TRUE(fromCalc.ok());
    EXPECT_EQ(fromCalc.rows.at(0).code, QStringLiteral("12E01"));
    EXPECT_EQ(fromCalc.rows.at(0).name, QStringLiteral(" 001"));
    // The apostrophe in front of =1 belongs to the file's notation and not to the text, so it is
    // removed even when the formula around it is gone.
    EXPECT_EQ(fromCalc.rows.at(0).cancels[0], QStringLiteral("=1"));

    // A formula other than a quoted text stays as it is.
    const QString formula = tableCsvHeadings().join(QLatin1Char(',')) +
                            "\n1,12345,1,,\"=\"\"a\"\"&\"\"b\"\"\",,,,,,,,,,,,,,,,,\n";
    // Only the CSV quoting is undone. What remains, ="a"&"b", joins two texts, so it is not the
    // single quoted text that the reader unwraps, and nothing is evaluated.
    EXPECT_EQ(decodeTableCsv(formula.toUtf8()).rows.at(0).name, QStringLiteral("=\"a\"&\"b\""));
}

TEST(TableFileTest, CsvIsReadInUtf8OrInGb18030AndABadByteIsFoundOnItsLine) {
    const QString heading = tableCsvHeadings().join(QLatin1Char(','));
    // 大厅 in GBK, and U+20000 (four bytes in GB18030, beyond GBK) as a cancel text.
    const QString text = heading + "\r\n1,12E45,1,呼叫,大厅,静止,,,,,,,,,,,,,,,,\r\n" +
                         "2,12E45,2,取消其他,,,,,\U00020000,,,,,,,,,,,,,\r\n";
    // U+20000 needs the full GB18030 encoding. The error check after encoding makes sure that no
    // character was replaced, as the test would otherwise compare against damaged input.
    QStringEncoder toGb18030("GB18030");
    const QByteArray gb = toGb18030.encode(text);
    ASSERT_FALSE(toGb18030.hasError());
    const QByteArray utf8 = text.toUtf8();
    // The same text in three forms must give the same rows, so the encoding has to be found from
    // the bytes alone: the reader gets no hint.
    for (const QByteArray& bytes : {gb, utf8, QByteArray("\xEF\xBB\xBF") + utf8}) {
        const TableFileContent back = decodeTableCsv(bytes);
        ASSERT_TRUE(back.ok()) << back.problems.front().message().toStdString();
        ASSERT_EQ(back.rows.size(), 2u);
        EXPECT_EQ(back.rows[0].name, QStringLiteral("大厅"));
        EXPECT_EQ(back.rows[1].cancels[0], QStringLiteral("\U00020000"));
    }

    struct Case {
        const char* label;
        QByteArray bytes;
        std::vector<int> lines;
    };
    const QByteArray gbLines = gb + "3,12E45,3,\x80,,,,,,,,,,,,,,,,,,\r\n";
    QByteArray utf8Lines = utf8 + "3,12E45,3,\xFF,,,,,,,,,,,,,,,,,,\r\n";
    // In the last case the mark settles the encoding as UTF-8, so the GBK bytes after it are not
    // tried as GB18030, although the same bytes without the mark read well. Heading and both rows
    // contain Chinese text, hence a fault on each of the three lines.
    const std::vector<Case> cases = {
        // 0x80 is no GB18030 lead byte; 0xFF is neither UTF-8 nor GB18030.
        {"GB18030 file", gbLines, {4}},
        {"UTF-8 file", utf8Lines, {4}},
        {"UTF-8 file with a BOM", QByteArray("\xEF\xBB\xBF") + utf8Lines, {4}},
        {"a BOM then GBK", QByteArray("\xEF\xBB\xBF") + gb, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const TableFileContent back = decodeTableCsv(c.bytes);
        std::vector<int> lines;
        for (const TableFileProblem& p : back.problems) lines.push_back(p.line);
        EXPECT_EQ(lines, c.lines);
        ASSERT_FALSE(back.problems.empty());
        // The first problem must name UTF-8, so that the user learns which encoding is expected.
        EXPECT_TRUE(back.problems[0].text.contains(QStringLiteral("UTF-8")));
    }
}

TEST(TableFileTest, CsvCellsThatASpreadsheetWouldEvaluateAreWrittenAsTexts) {
    // Covers the characters that can start a formula, and the apostrophe itself. Since the reader
    // removes one leading apostrophe, a text that already has one needs another: 'x is written as
    // ''x and comes back as 'x.
    const QStringList texts = {"=1+1", "+123", "-5", "@x", "\tx", "\rx", "'x", "''x"};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        RelationRow r = callRow(QStringLiteral("12345"), QStringLiteral("1"), text);
        // The text goes into four places, the display text, the last cancel, the notice voice and
        // the last voice, which is where the count of 4 below comes from.
        r.cancels[4] = text;
        r.noticeVoice = text;
        r.voices[7] = text;
        const QByteArray bytes = encodeTableCsv({r});
        // Every field holding the text begins with the apostrophe, bare or as the text of a
        // formula ="'text".
        const QString written = QString::fromUtf8(bytes);
        EXPECT_EQ(written.count(QLatin1Char('\'') + text), 4) << written.toStdString();
        // A field start is either a comma or a comma and a quote. Both searches must find nothing,
        // so the raw text never opens a cell.
        EXPECT_EQ(written.count(QLatin1Char(',') + text), 0);
        EXPECT_EQ(written.count(QStringLiteral(",\"") + text), 0);
        const TableFileContent back = decodeTableCsv(bytes);
        ASSERT_TRUE(back.ok());
        ASSERT_EQ(back.rows.size(), 1u);
        EXPECT_EQ(back.rows[0], r);
    }
    // A text with such a character further on is written as it is.
    RelationRow plain = callRow(QStringLiteral("12345"), QStringLiteral("1"), "a=1");
    // The same characters do no harm after the first position, so no apostrophe is added and the
    // field stays bare.
    plain.voices[0] = QStringLiteral("x'-@+");
    EXPECT_TRUE(QString::fromUtf8(encodeTableCsv({plain})).contains(",x'-@+,"));
    EXPECT_EQ(decodeTableCsv(encodeTableCsv({plain})).rows.at(0), plain);
}

TEST(TableFileTest, EveryFaultIsListedWithItsLine) {
    const QString heading = tableCsvHeadings().join(QLatin1Char(','));
    // Joins the cells without any quoting, so a caller that wants a quoted cell passes the quotes
    // itself. The first cancel is the ninth of the 22 columns.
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
    // Each line holds one fault, so exactly one problem is expected. 1E5 is reported as scientific
    // notation, whereas 12E45 elsewhere is a valid code. 大厅 and A are each accepted as display
    // texts in other tests, but mixed as 大厅A they are refused.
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
        // The unclosed quote in the last case runs to the end of the file, yet it is reported at
        // the line where its record starts.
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
    // duplicate key 1 and a line break in a display text, scientific code, mode
    EXPECT_EQ(lines, (std::vector<int>{3, 3, 5, 6}));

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
        // Without this check a pattern that no longer matches would leave the good file unchanged,
        // and the failure would point at the reader instead of at the pattern.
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
    // The upper case JSON shows that the extension is matched in either case.
    for (const QString& name : {QStringLiteral("t.csv"), QStringLiteral("t.JSON")}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(encodeTableFile(*tableFileFormatFor(name), rows, std::nullopt));
        // Closing flushes the buffered bytes; readTableFile opens the file by its path and could
        // otherwise find it incomplete.
        f.close();
        const TableFileContent back = readTableFile(f.fileName());
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.rows, rows);
    }
    EXPECT_FALSE(readTableFile(dir.filePath("missing.csv")).ok());
    // A spreadsheet's own format is refused by its name, whatever the file holds.
    for (const QString& name : {QStringLiteral("t.xlsx"), QStringLiteral("t.csv.bak")}) {
        ASSERT_TRUE(QFile::copy(dir.filePath("t.csv"), dir.filePath(name)));
        const TableFileContent refused = readTableFile(dir.filePath(name));
        ASSERT_EQ(refused.problems.size(), 1u);
        EXPECT_EQ(refused.problems[0].line, 0);
        EXPECT_EQ(refused.problems[0].text, unreadableTableFileMessage(dir.filePath(name)));
    }
    EXPECT_FALSE(readTableFile(dir.path()).ok());
    // /dev/zero never reaches an end, so an attempt to read it whole would not finish.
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
    // The type is the same throughout and the code has a default, so a case shows only what
    // matters to it: the key, and a second code where one is needed.
    auto row = [](const char* key, const char* code5 = "0A3F7") {
        return plainRow(QString::fromLatin1(code5), QString::fromLatin1(key),
                        QStringLiteral("取消自身"));
    };
    // The duplicate case names key C although the second row wrote c, so keys are compared after
    // being made upper case. The wrong keys pass the encoder as they are, which leaves their
    // refusal to the reader; each of the four gets its own message.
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
            // When problems are expected the rows are not compared, so the cases leave their key
            // lists empty.
            if (!c.problems.isEmpty()) continue;
            QStringList keys;
            for (const RelationRow& r : back.rows) keys << r.key;
            EXPECT_EQ(keys, c.keys);
        }
    }
}

// Rows are handed on one at a time as the file is read, in both formats, also across the
// pieces a big CSV file is decoded in (quoted fields on either side of a piece's end), and
// give back what the whole-file reader gives.
TEST(TableFileTest, RowsAreHandedOnAsTheyAreReadAndMatchTheWholeRead) {
    std::vector<RelationRow> rows;
    for (int i = 0; i < 3000; ++i) {
        // The code is the row index as five upper case hexadecimal digits, for example 2999 gives
        // 00BB7. As every code is different, the shared key 1 is never a duplicate.
        RelationRow r = callRow(QStringLiteral("%1").arg(i, 5, 16, QLatin1Char('0')).toUpper(), "1",
                                QString::number(i % 100));
        // The comma and quotes force a quoted field in each CSV record, so wherever a piece ends,
        // quoted fields are close by.
        r.voices[2] = QStringLiteral("/v/a, \"b\" %1.mp3").arg(i);
        rows.push_back(r);
    }
    for (const TableFileFormat format : {TableFileFormat::Csv, TableFileFormat::Json}) {
        SCOPED_TRACE(format == TableFileFormat::Csv ? "csv" : "json");
        const QByteArray bytes = encodeTableFile(format, rows, SystemParameters{});
        ASSERT_GT(bytes.size(), 384 * 1024);  // more than one piece of 256 KiB
        std::vector<RelationRow> handed;
        std::vector<int> lines;
        const TableFileReading reading =
            readTableRows(format, bytes, [&](RelationRow&& r, int line) {
                handed.push_back(std::move(r));
                lines.push_back(line);
            });
        ASSERT_TRUE(reading.ok()) << reading.problems.front().message().toStdString();
        EXPECT_EQ(reading.rows, 3000);
        EXPECT_EQ(handed, rows);
        const TableFileContent whole = decodeTableFile(format, bytes);
        EXPECT_EQ(lines, whole.rowLines);
        // No field here contains a line break, so the last row lies exactly 2999 lines after the
        // first.
        EXPECT_EQ(lines.at(2999) - lines.at(0), 2999);  // one line a row
    }
}

// A CSV file read a piece at a time, as an import reads it, gives what its bytes read whole
// give: the rows with their lines and every fault at its line, whatever the encoding and
// wherever a piece ends (a record whose quoted field holds line breaks among them).
TEST(TableFileTest, ACsvFileReadAPieceAtATimeReadsAsItsBytesReadWhole) {
    std::vector<RelationRow> rows;
    for (int i = 0; i < 5000; ++i) {
        // Every second row has a Chinese display text, which spreads multi-byte characters over
        // the whole file, in UTF-8 as in GB18030.
        RelationRow r = callRow(QStringLiteral("%1").arg(i, 5, 16, QLatin1Char('0')).toUpper(), "1",
                                i % 2 ? QStringLiteral("大厅") : QString::number(i % 100));
        rows.push_back(r);
    }
    // Quoted fields that hold line breaks, among them where a piece ends (a fault of the path,
    // found at the record's first line).
    std::vector<RelationRow> twoLines = rows;
    for (size_t i = 0; i < twoLines.size(); i += 7)
        twoLines[i].voices[2] = QStringLiteral("/v/two\r\nlines %1.mp3").arg(i);
    // The mark is taken off here so that the cases can add it or leave it out, and so that it is
    // not encoded into the GB18030 bytes as a character.
    const QByteArray utf8 = encodeTableCsv(rows).mid(3);  // without the byte order mark
    ASSERT_GT(utf8.size(), 600 * 1024);                   // three pieces of 256 KiB at least
    QStringEncoder toGb18030("GB18030");
    const QByteArray gb = toGb18030.encode(QString::fromUtf8(utf8));
    ASSERT_FALSE(toGb18030.hasError());
    const QByteArray bad = "9999,12E45,3,\xFF,,,,,,,,,,,,,,,,,,\r\n";
    // Repeats code 00000 with key 1, which the very first row already uses. The duplicate can only
    // be found if the keys seen are remembered across all pieces.
    const QByteArray duplicate =
        QStringLiteral("9998,00000,1,呼叫,,静止,,,,,,,,,,,,,,,,\r\n").toUtf8();
    struct Case {
        const char* label;
        QByteArray bytes;
        bool clean;
    };
    const std::vector<Case> cases = {
        {"UTF-8 with the byte order mark", QByteArray("\xEF\xBB\xBF") + utf8, true},
        {"UTF-8", utf8, true},
        {"GB18030", gb, true},
        {"a bad byte in the last piece", utf8 + bad, false},
        {"GB18030 after the byte order mark", QByteArray("\xEF\xBB\xBF") + gb, false},
        {"a duplicate and a quote left open", utf8 + duplicate + "\"open", false},
        {"records over two lines", encodeTableCsv(twoLines), false},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = dir.filePath(QStringLiteral("table.csv"));
        QFile f(path);
        // All cases reuse one path, so the old content must go first: a shorter file would
        // otherwise keep the tail of a longer one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        f.close();

        std::vector<TableFileProblem> unread;
        const std::optional<TableFilePieces> file = openTableCsvFile(path, unread);
        ASSERT_TRUE(file);
        EXPECT_TRUE(unread.empty());
        std::vector<RelationRow> fromFile, fromBytes;
        std::vector<int> fileLines, byteLines;
        const TableFileReading pieces = readTableRows(*file, [&](RelationRow&& r, int line) {
            fromFile.push_back(std::move(r));
            fileLines.push_back(line);
        });
        const TableFileReading whole =
            readTableRows(TableFileFormat::Csv, c.bytes, [&](RelationRow&& r, int line) {
                fromBytes.push_back(std::move(r));
                byteLines.push_back(line);
            });
        EXPECT_EQ(pieces.rows, whole.rows);
        EXPECT_EQ(fromFile, fromBytes);
        EXPECT_EQ(fileLines, byteLines);
        // message() contains the line as well as the text, so this comparison covers both, and the
        // order of the faults too.
        QStringList filesFaults, bytesFaults;
        for (const TableFileProblem& p : pieces.problems) filesFaults << p.message();
        for (const TableFileProblem& p : whole.problems) bytesFaults << p.message();
        EXPECT_EQ(filesFaults, bytesFaults);
        // value(0) gives an empty string when there are no faults, where at(0) would need an
        // element.
        EXPECT_EQ(pieces.ok(), c.clean) << filesFaults.value(0).toStdString();
        // Only a clean file must return every source row; for the others it is enough that both
        // ways of reading agree.
        if (c.clean) {
            EXPECT_EQ(fromFile, rows);
        }
    }
    // A bad byte is found at its line in the last piece.
    std::vector<TableFileProblem> unread;
    const QString path = dir.filePath(QStringLiteral("table.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(gb + bad), gb.size() + bad.size());
    f.close();
    const TableFileReading faulty = readTableRows(*openTableCsvFile(path, unread), {});
    const int badLine = 1 + 5000 + 1;  // after the heading and the rows
    ASSERT_EQ(faulty.problems.size(), 1u);
    EXPECT_EQ(faulty.problems.front().line, badLine);
    // The bad byte comes after 5000 good rows, yet none of them counts as read. An encoding fault
    // refuses the whole file, unlike a fault in one row.
    EXPECT_EQ(faulty.rows, 0);

    // A path that is no table file is refused as the whole read refuses it.
    for (const QString& refused : {dir.path(), dir.filePath(QStringLiteral("table.txt"))}) {
        std::vector<TableFileProblem> a, b;
        // Both calls return nothing and put their single reason in the list passed in, so the two
        // texts can be compared directly.
        EXPECT_FALSE(openTableCsvFile(refused, a));
        EXPECT_FALSE(readTableFileBytes(refused, b));
        ASSERT_EQ(a.size(), 1u);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(a[0].message(), b[0].message());
    }
}

// The JSON reader takes the members in any order and any layout: the parameters after the
// rows, a row over several lines whose fault is reported at the line of its brace, the format
// last.
TEST(TableFileTest, JsonMembersInAnyOrderAreReadWithTheirLines) {
    const QByteArray bytes =
        "{\"rows\": [\n"
        "  {\"code\": \"00001\", \"key\": \"1\", \"type\": \"呼叫\", \"name\": \"A\",\n"
        "   \"display\": \"静止\", \"folder\": \"\", \"mp3Name\": \"\",\n"
        "   \"cancels\": [\"\", \"\", \"\", \"\", \"\"], \"notice\": \"\",\n"
        "   \"voices\": [\"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"]},\n"
        "  {\"code\": \"00002\", \"key\": \"1\", \"type\": \"呼叫\", \"name\": \"B\",\n"
        "   \"display\": \"静止\", \"folder\": \"\", \"mp3Name\": \"\", \"extra\": {\"a\": [1]},\n"
        "   \"cancels\": [\"\", \"\", \"\", \"\"], \"notice\": \"\",\n"
        "   \"voices\": [\"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"]}\n"
        " ],\n"
        " \"parameters\": {\"sound\": 3, \"time\": 10, \"num\": 2, \"pause\": 5, \"voice\": 1},\n"
        " \"version\": 1, \"format\": \"zarvo-table\"}\n";
    const TableFileContent back = decodeTableFile(TableFileFormat::Json, bytes);
    ASSERT_EQ(back.problems.size(), 1u);
    EXPECT_EQ(back.problems[0], (TableFileProblem{6, QStringLiteral("cancels应为5个字符串")}));
    // A fault in one row drops only that row: the good row and the parameters that follow are
    // still delivered next to the problem.
    ASSERT_EQ(back.rows.size(), 1u);
    EXPECT_EQ(back.rows[0].name, QStringLiteral("A"));
    EXPECT_EQ(back.rowLines, std::vector<int>{2});
    ASSERT_TRUE(back.parameters);
    EXPECT_EQ(back.parameters->sound, 3);
}
