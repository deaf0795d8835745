#include "model/CorrespondenceTable.h"
#include "model/GridSearch.h"

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

GridRow gridRow(const QString& code, const QString& name) {
    GridRow r;
    r.code = code;
    r.key = QStringLiteral("1");
    r.name = name;
    return r;
}

TEST(GridSearch, ARowMatchesByCodeOrDisplayTextIgnoringCaseAndBlanks) {
    const GridRow r = gridRow(QStringLiteral("0A3F7"), QStringLiteral("  b12"));
    struct Case {
        const char* text;
        bool matches;
    };
    const Case cases[] = {
        {"0a3f", true},                                  // part of the code, other case
        {"3F7", true},                                   // its end
        {"B12", true},                                   // the display text, other case
        {" b1 ", true},                                  // blanks around the text do not count
        {"", true},                                      // no text: every row
        {"0A3F71", false}, {"b13", false}, {"1", true},  // "b12" holds it; the key is not searched
        {"呼叫", false},                                 // the type is not searched
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rowMatches(r, QString::fromUtf8(c.text)), c.matches) << c.text;
    }
    const GridRow learned = gridRow(QStringLiteral("11111"), QString());
    EXPECT_FALSE(rowMatches(learned, QStringLiteral("2")));
}

TEST(GridSearch, FindNextGoesRoundFromTheRowAfterTheSelectedOne) {
    CorrespondenceTable table;
    table.setRows({gridRow("0A3F7", "A01"), gridRow("11111", ""), gridRow("0A3F8", "A02"),
                   gridRow("22222", "B01")});
    struct Case {
        int from;
        const char* text;
        int found;
    };
    const Case cases[] = {
        {-1, "A0", 0},                                     // no selection: from the top
        {0, "A0", 2},   {2, "A0", 0},                      // round past the last row
        {3, "0a3f", 0}, {0, "A01", 0},                     // the selected row itself comes last
        {1, "B", 3},    {1, "33333", -1}, {7, "2222", 3},  // a row outside the table: the top
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findNextRow(table, c.from, QString::fromUtf8(c.text)), c.found)
            << c.from << " " << c.text;
    }
    EXPECT_EQ(findNextRow(CorrespondenceTable(), -1, QStringLiteral("A")), -1);
}

}  // namespace
