#include "model/GridRows.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

GridRow rowOf(const QString& code, const QString& key, const QString& name, int marker) {
    GridRow g;
    g.code = code;
    g.key = key;
    g.type = QStringLiteral("呼叫");
    g.name = name;
    g.display = QStringLiteral("静止");
    g.mp3Name = QStringLiteral("001.mp3");
    g.cancels = {QStringLiteral("A"), QString(), QStringLiteral("C"), QString(),
                 QStringLiteral("E")};
    g.marker = marker;
    return g;
}

TEST(GridRowsTest, RowsComeBackAsTheyWentInWithEachTextHeldOnce) {
    GridRows rows;
    const GridRow first =
        rowOf(QStringLiteral("0A3F7"), QStringLiteral("1"), QStringLiteral("A01"), 0);
    const GridRow second =
        rowOf(QStringLiteral("0A3F7"), QStringLiteral("2"), QStringLiteral("A02"), 1);
    // A text repeated away from the row above, and a marker other than 0 or 1.
    const GridRow third =
        rowOf(QStringLiteral("11111"), QStringLiteral("1"), QStringLiteral("A01"), 7);
    for (const GridRow& g : {first, second, third}) rows.append(g);

    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.row(0), first);
    EXPECT_EQ(rows.row(1), second);
    GridRow thirdAsHeld = third;
    thirdAsHeld.marker = 1;
    EXPECT_EQ(rows.row(2), thirdAsHeld);

    // Equal texts have one number, in any row and any column.
    EXPECT_EQ(rows.packed(0).texts[3], rows.packed(2).texts[3]);   // name A01
    EXPECT_EQ(rows.packed(0).texts[1], rows.packed(2).texts[1]);   // key 1
    EXPECT_EQ(rows.packed(0).texts[8], rows.packed(0).texts[10]);  // the empty cancels
    EXPECT_EQ(rows.find(QStringLiteral("A02")), rows.packed(1).texts[3]);
    EXPECT_EQ(rows.find(QString()), GridRows::TextId{0});
    EXPECT_FALSE(rows.find(QStringLiteral("nowhere")).has_value());

    // A changed text takes an existing number or a new one; other rows keep theirs.
    rows.setText(1, 3, QStringLiteral("A01"));
    EXPECT_EQ(rows.packed(1).texts[3], rows.packed(0).texts[3]);
    rows.setText(0, 3, QStringLiteral("新"));
    EXPECT_EQ(rows.text(0, 3), QStringLiteral("新"));
    EXPECT_EQ(rows.text(2, 3), QStringLiteral("A01"));
}

}  // namespace
}  // namespace zarvo
