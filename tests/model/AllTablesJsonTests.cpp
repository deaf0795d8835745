#include "model/AllTablesJson.h"

#include "model/TableJson.h"

#include <gtest/gtest.h>

#include <QByteArrayList>

using namespace zarvo;

namespace {

RelationRow hardRow(const QString& code, const QString& key) {
    RelationRow r;
    r.code = code;
    r.key = key;
    r.type = QStringLiteral("呼叫");
    r.name = QStringLiteral("8'0");
    r.display = QStringLiteral("静止");
    r.cancels = {QStringLiteral("包厢"), QString(), QStringLiteral("a,b"), QString(), QString()};
    r.noticeVoice = QStringLiteral("/v/O'Brien, \"x\" \\.mp3");
    r.voices[7] = QStringLiteral("/v/8.mp3");
    return r;
}

std::vector<NamedTable> sample() {
    return {{QStringLiteral("大厅"),
             {hardRow(QStringLiteral("00123"), QStringLiteral("1")),
              hardRow(QStringLiteral("0ABCD"), QStringLiteral("2"))}},
            {QStringLiteral("空的 file"), {}},
            {QStringLiteral("O'Neil"), {hardRow(QStringLiteral("FFFFF"), QStringLiteral("9"))}},
            // A quote, a lone surrogate and a byte order mark in a name read back as they were.
            {QStringLiteral("\"q") + QChar(0xD800) + QChar(0xFEFF), {}}};
}

TEST(AllTablesJson, RoundTripKeepsEveryFileAndGivesTheSameBytes) {
    const QByteArray bytes = encodeAllTablesJson(sample());
    EXPECT_TRUE(bytes.startsWith("{\n  \"format\": \"zarvo-all\",\n  \"version\": 1,\n"));
    const AllTablesContent back = decodeAllTablesJson(bytes);
    ASSERT_TRUE(back.ok()) << back.problems.front().message().toStdString();
    EXPECT_EQ(back.tables, sample());
    EXPECT_EQ(encodeAllTablesJson(back.tables), bytes);
    // Each table is its own export's document.
    EXPECT_TRUE(bytes.contains(QByteArray(encodeTableJson(sample()[2].rows, std::nullopt))
                                   .replace('\n', "\n      ")
                                   .chopped(7)));
    EXPECT_TRUE(decodeAllTablesJson(encodeAllTablesJson({})).ok());
}

// Keys learned for single-key callers (0, A to F) are read back, a lower-case one upper case;
// "c" and "C" of one code in one file are the same key.
TEST(AllTablesJson, HexadecimalKeysOfEitherCaseAreRead) {
    const std::vector<NamedTable> tables = {
        {QStringLiteral("大厅"),
         {hardRow(QStringLiteral("1A2B3"), QStringLiteral("0")),
          hardRow(QStringLiteral("1A2B4"), QStringLiteral("A")),
          hardRow(QStringLiteral("1A2B5"), QStringLiteral("c")),
          hardRow(QStringLiteral("1A2B6"), QStringLiteral("F"))}},
        {QStringLiteral("二楼"), {hardRow(QStringLiteral("1A2B5"), QStringLiteral("C"))}}};
    const AllTablesContent back = decodeAllTablesJson(encodeAllTablesJson(tables));
    ASSERT_TRUE(back.ok()) << back.problems.front().message().toStdString();
    ASSERT_EQ(back.tables.size(), 2u);
    QStringList keys;
    for (const RelationRow& r : back.tables[0].rows) keys << r.key;
    EXPECT_EQ(keys, (QStringList{"0", "A", "C", "F"}));

    std::vector<NamedTable> twice = tables;
    twice[0].rows.push_back(hardRow(QStringLiteral("1A2B5"), QStringLiteral("C")));
    const AllTablesContent refused = decodeAllTablesJson(encodeAllTablesJson(twice));
    ASSERT_EQ(refused.problems.size(), 1u);
    EXPECT_EQ(refused.problems[0].text, QStringLiteral("配置文件 大厅：特征码1A2B5的键值C重复"));
}

TEST(AllTablesJson, EveryFaultIsReportedAtItsLineInTheWholeDocument) {
    const QByteArray good = encodeAllTablesJson(sample());
    const QList<QByteArray> lines = good.split('\n');
    auto lineOf = [&](const char* text) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].contains(text)) return int(i + 1);
        return 0;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        std::vector<TableFileProblem> problems;
    };
    QByteArray badRows = good;
    badRows.replace("\"code\": \"0ABCD\"", "\"code\": \"0ABCG\"")
        .replace("\"key\": \"9\"", "\"key\": \"X\"");
    QByteArray names = good;
    names.replace("\"name\": \"空的 file\"", "\"name\": \"大厅\"")
        .replace("\"name\": \"O'Neil\"", "\"name\": \"../x\"");
    const std::vector<Case> cases = {
        {"rows against the grid's rules",
         badRows,
         {{lineOf("0ABCD"), QStringLiteral("配置文件 大厅：特征码\"0ABCG\"应为5位十六进制数字")},
          {lineOf("FFFFF"),
           QStringLiteral("配置文件 O'Neil：键值\"X\"应为1位十六进制数字（0到9或A到F）")}}},
        {"a repeated and an unsafe name",
         names,
         {{lineOf("空的 file"), QStringLiteral("配置文件 大厅：名称重复")},
          {lineOf("O'Neil"), QStringLiteral("配置文件 ../x：文件名称不能包含 / \\ 或控制字符，"
                                            "也不能是 . 或 ..！")}}},
        {"another format",
         QByteArray(good).replace("zarvo-all", "zarvo-table"),
         {{1, QStringLiteral("不是Zarvo全部配置文件的备份(format应为\"zarvo-all\")")}}},
        {"another version",
         QByteArray(good).replace("\"version\": 1", "\"version\": 2"),
         {{1, QStringLiteral("不支持的版本：2")}}},
        {"cut short", good.left(good.size() / 2), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AllTablesContent content = decodeAllTablesJson(c.bytes);
        EXPECT_FALSE(content.ok());
        if (c.problems.empty()) continue;
        ASSERT_EQ(content.problems.size(), c.problems.size());
        for (size_t i = 0; i < c.problems.size(); ++i) {
            EXPECT_EQ(content.problems[i].line, c.problems[i].line) << i;
            EXPECT_TRUE(content.problems[i].text.startsWith(c.problems[i].text))
                << content.problems[i].text.toStdString();
        }
    }
}

// A document laid out by another writer (one line, members in another order, members the
// program does not know) is read the same, a table at a time: each name before its rows, each
// row with the line it stands on in the whole document.
TEST(AllTablesJson, AnyLayoutIsReadATableAtATimeWithTheDocumentsLines) {
    const QByteArray first = encodeTableJson(sample()[0].rows, std::nullopt);
    const QByteArray third = encodeTableJson(sample()[2].rows, std::nullopt);
    const QByteArray bytes = "{\"files\": [{\"note\": [1, {\"table\": 2}], \"table\": " + first +
                             ", \"name\": \"大厅\"},\n{\"name\": \"O'Neil\", \"table\": " + third +
                             "}], \"version\": 1, \"format\": \"zarvo-all\"}";
    QStringList order;
    const AllTablesReading reading = readAllTablesJson(
        bytes, [&order](const QString& name) { order << QStringLiteral("table ") + name; },
        [&order](RelationRow&& r, int line) {
            order << QStringLiteral("%1 line %2").arg(r.code).arg(line);
        });
    ASSERT_TRUE(reading.ok()) << reading.problems.front().message().toStdString();
    EXPECT_EQ(reading.tables, 2);
    EXPECT_EQ(reading.rows, 3);
    // The first table's rows stand on its lines 5 and 6. It ends with a newline, the rest of its
    // entry takes one line more, and the second table begins on the next one.
    const int secondFrom = int(first.count('\n')) + 2;
    EXPECT_EQ(order, (QStringList{QStringLiteral("table 大厅"), QStringLiteral("00123 line 5"),
                                  QStringLiteral("0ABCD line 6"), QStringLiteral("table O'Neil"),
                                  QStringLiteral("FFFFF line %1").arg(secondFrom + 4)}));
    EXPECT_EQ(decodeAllTablesJson(bytes).tables,
              (std::vector<NamedTable>{sample()[0], sample()[2]}));
}

// An entry of "files" that is not a file, or a file without a name or a table, is a fault at
// its line; the files around it are still checked.
TEST(AllTablesJson, AnEntryThatIsNotAFileIsAFaultAtItsLine) {
    const QByteArray table = encodeTableJson({}, std::nullopt).trimmed().replace('\n', ' ');
    const QByteArray bytes =
        "{\"format\": \"zarvo-all\", \"version\": 1, \"files\": [\n"
        "[],\n"
        "{\"name\": 5, \"table\": " +
        table +
        "},\n"
        "{\"name\": \"a\", \"table\": []},\n"
        "{\"name\": \"\", \"table\": " +
        table + "}\n]}";
    const AllTablesContent content = decodeAllTablesJson(bytes);
    std::vector<int> lines;
    for (const TableFileProblem& p : content.problems) lines.push_back(p.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(content.problems.back().text, QStringLiteral("配置文件名称为空"));
}

}  // namespace
