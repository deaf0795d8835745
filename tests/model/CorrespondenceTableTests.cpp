/*
 * Exercises the table that holds the correspondence rows as GridRow values and reports changes
 * through its own signals. Rows come in through setRows, which also starts a new baseline; the
 * user's setters change single fields and are measured against that baseline, while replaceRow
 * writes a row without counting as an edit. The later tests follow an edit through its life: it is
 * listed by editedRows and unstoredEdits, then either settled by markStored or carried across a
 * reload by restoreEdits. Others cover the type rule, the key rule, lookups, editor lists and the
 * selected row.
 */
#include "model/CorrespondenceTable.h"

#include <QSignalSpy>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

// Sets no row number, since the table derives that column from the row's position. Type is the
// call type and the text fields are filled, so both an emptied cell and an unwanted change show
// up.
GridRow fullRow(const QString& code, const QString& key, int marker = 0) {
    GridRow g;
    g.code = code;
    g.key = key;
    g.type = QStringLiteral("呼叫");
    g.name = QStringLiteral("  a1");
    g.display = QStringLiteral("闪烁");
    g.folder = QStringLiteral("VAVOR_00");
    g.mp3Name = QStringLiteral("001.mp3");
    g.cancels = {QStringLiteral("  b1"), QStringLiteral("  c1"), QStringLiteral("  d1"),
                 QStringLiteral("  e1"), QStringLiteral("  f1")};
    g.marker = marker;
    return g;
}

// Goes through cell() and so includes the derived number column. Element i is column i + 1, which
// puts columns 5 to 13 at mid(4).
QStringList rowTexts(const CorrespondenceTable& t, int row) {
    QStringList texts;
    for (int c = ColNumber; c <= ColCancel5; ++c) texts << t.cell(row, c);
    return texts;
}

class CorrespondenceTableTest : public ::testing::Test {
protected:
    // Rows differ by code alone: "00000", "00001" and so on, each with key "1" and marker 0.
    // Calling it again loads the same content afresh, which clears the edits and the selection.
    void fill(int count) {
        std::vector<GridRow> rows;
        for (int r = 0; r < count; ++r)
            rows.push_back(fullRow(QStringLiteral("0000%1").arg(r), QStringLiteral("1")));
        m_table.setRows(std::move(rows));
    }

    CorrespondenceTable m_table;
};

}  // namespace

TEST_F(CorrespondenceTableTest, HeadingsAndEditableColumns) {
    const QStringList headings{"编号",     "特征码",   "键值",     "类型",  "显示内容",
                               "显示方式", "语音目录", "语音文件", "取消1", "取消2",
                               "取消3",    "取消4",    "取消5"};
    const bool editable[] = {false, false, true, true, true, true, false,
                             false, true,  true, true, true, true};
    EXPECT_EQ(CorrespondenceTable::headings(), headings);
    for (int c = 0; c < kGridColumnCount; ++c) {
        SCOPED_TRACE(c + 1);
        // The function counts columns from 1, the array from 0.
        EXPECT_EQ(CorrespondenceTable::isEditableColumn(c + 1), editable[c]);
    }
}

TEST_F(CorrespondenceTableTest, DisplayTextEditFollowsTheFourByteRule) {
    struct Case {
        QString typed;
        bool taken;
    };
    const Case cases[] = {
        {QStringLiteral("ABCDE"), false},
        {QStringLiteral("AB"), true},
        {QStringLiteral("呼叫"), true},
        {QStringLiteral("呼叫器"), false},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), false},
        {QString(), true},
    };
    fill(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // replaceRow puts the old text back without applying the length rule, so each case starts
        // from the same cell.
        GridRow g = m_table.row(0);
        g.name = QStringLiteral("old");
        m_table.replaceRow(0, g);
        QString message;
        EXPECT_EQ(m_table.setName(0, c.typed, &message), c.taken);
        EXPECT_EQ(m_table.row(0).name, c.taken ? c.typed : QStringLiteral("old"));
        // A refusal comes with a message for the user, and an accepted text leaves the message
        // empty.
        EXPECT_EQ(message.isEmpty(), c.taken);
        // The grid's own path to the same rule.
        if (!c.taken) {
            EXPECT_FALSE(m_table.setEditableCell(0, ColName, c.typed));
        }
    }
}

TEST_F(CorrespondenceTableTest, OnlyChangedDisplayTextsAndOnlyEditableColumnsAreJudged) {
    fill(1);
    // A long text already in the cell (from the host) survives leaving the editor unchanged.
    GridRow g = m_table.row(0);
    g.name = QStringLiteral("LONGER");
    m_table.replaceRow(0, g);
    EXPECT_TRUE(m_table.setEditableCell(0, ColName, QStringLiteral("LONGER")));
    // The rule belongs to column 5 alone.
    EXPECT_TRUE(m_table.setEditableCell(0, ColCancel1, QStringLiteral("ABCDEFG")));
    // Cancel columns map to the array by their distance from ColCancel1, so the first one is
    // cancels[0].
    EXPECT_EQ(m_table.row(0).cancels[0], QStringLiteral("ABCDEFG"));
    EXPECT_TRUE(m_table.setEditableCell(0, ColKey, QStringLiteral("7")));
    EXPECT_EQ(m_table.row(0).key, QStringLiteral("7"));
    // Read-only columns and rows out of range take nothing.
    for (int col : {ColNumber, ColCode, ColFolder, ColMp3Name}) {
        const QString before = m_table.cell(0, col);
        EXPECT_FALSE(m_table.setEditableCell(0, col, QStringLiteral("x")));
        EXPECT_EQ(m_table.cell(0, col), before);
    }
    EXPECT_FALSE(m_table.setKey(1, QStringLiteral("2")));
    // The cancel index runs from 0 to 4, so 5 is the first one out of range.
    EXPECT_FALSE(m_table.setCancel(0, 5, QStringLiteral("x")));
    EXPECT_FALSE(m_table.setName(-1, QStringLiteral("A")));
}

TEST_F(CorrespondenceTableTest, TypeRuleEmptiesColumnsFiveToThirteenOnlyForNonCallTypes) {
    fill(2);
    const QStringList untouchedRow = rowTexts(m_table, 1);
    // Connected after the load, so the count below belongs to the type rule.
    QSignalSpy changed(&m_table, &CorrespondenceTable::cellsChanged);

    m_table.applyTypeRule(0, QStringLiteral("取消自身"));
    QStringList expected = rowTexts(m_table, 0);
    EXPECT_EQ(expected.mid(0, 4), (QStringList{"1", "00000", "1", "呼叫"}));  // type not yet set
    EXPECT_EQ(expected.mid(4), QStringList(9, QString()));
    ASSERT_EQ(changed.count(), 1);
    // The signal carries the row and the first and last changed column, so one range from 5 to 13
    // covers the nine emptied cells.
    EXPECT_EQ(changed.at(0), (QVariantList{0, int(ColName), int(ColCancel5)}));

    m_table.applyTypeRule(0, QStringLiteral("呼叫"));  // does not bring them back
    EXPECT_EQ(rowTexts(m_table, 0), expected);
    EXPECT_EQ(rowTexts(m_table, 1), untouchedRow);

    // "取消其他" and the empty item empty the row too; setType sets the type with the rule.
    for (const QString& type : {QStringLiteral("取消其他"), QString()}) {
        fill(1);
        // applyTypeRule leaves the type cell alone, as the first half of this test shows; setType
        // writes the type and empties the cells in one call.
        EXPECT_TRUE(m_table.setType(0, type));
        EXPECT_EQ(m_table.row(0).type, type);
        EXPECT_EQ(rowTexts(m_table, 0).mid(4), QStringList(9, QString()));
    }
    fill(1);
    const QStringList callRow = rowTexts(m_table, 0);
    // Setting the call type on a full call row must keep its texts, since the rule empties cells
    // for other types only.
    EXPECT_TRUE(m_table.setType(0, QStringLiteral("呼叫")));
    EXPECT_EQ(rowTexts(m_table, 0), callRow);
    m_table.applyTypeRule(1, QStringLiteral("取消自身"));  // no such row
    m_table.applyTypeRule(-1, QStringLiteral("取消自身"));
    EXPECT_EQ(rowTexts(m_table, 0), callRow);
}

TEST_F(CorrespondenceTableTest, SetRowsReplacesEverythingInOneResetAndKeepsMarkers) {
    QSignalSpy aboutToReset(&m_table, &CorrespondenceTable::aboutToReset);
    QSignalSpy reset(&m_table, &CorrespondenceTable::reset);
    const int count = 10000;
    std::vector<GridRow> rows;
    for (int r = 0; r < count; ++r) rows.push_back(fullRow(QString::number(r), "1", r % 2));
    m_table.setRows(std::move(rows));
    // A listener needs the pair: one notice before the rows change and one after, whatever the
    // number of rows.
    EXPECT_EQ(aboutToReset.count(), 1);
    EXPECT_EQ(reset.count(), 1);
    ASSERT_EQ(m_table.rows(), count);
    EXPECT_EQ(m_table.cell(9999, ColCode), QStringLiteral("9999"));
    // The number is the position plus one, so row 9999 shows "10000" although its code is "9999".
    EXPECT_EQ(m_table.cell(9999, ColNumber), QStringLiteral("10000"));
    EXPECT_EQ(m_table.marker(9999), 1);
    EXPECT_EQ(m_table.marker(9998), 0);

    // Any non-zero marker is 1; out of range reads 0 and "".
    m_table.setRows({fullRow("A", "1", 5), fullRow("B", "1"), fullRow("C", "1")});
    EXPECT_EQ(m_table.rows(), 3);
    EXPECT_EQ(m_table.marker(0), 1);
    EXPECT_EQ(m_table.marker(2), 0);
    EXPECT_EQ(m_table.marker(3), 0);
    EXPECT_EQ(m_table.cell(3, ColCode), QString());
    EXPECT_EQ(m_table.cell(0, 14), QString());

    m_table.clearRows();
    EXPECT_EQ(m_table.rows(), 0);
    // Two loads and one clearRows make three resets.
    EXPECT_EQ(reset.count(), 3);
}

TEST_F(CorrespondenceTableTest, EditorItemsStartWithOneEmptyItemAndFixedListsAreFixed) {
    EXPECT_EQ(m_table.displayTextItems(), QStringList{QString()});
    EXPECT_EQ(m_table.cancelItems(), QStringList{QString()});
    EXPECT_EQ(CorrespondenceTable::keyItems(),
              (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));

    QSignalSpy spy(&m_table, &CorrespondenceTable::editorItemsChanged);
    // A repeated item and an empty one are part of the input to show that the lists are kept as
    // given.
    const QStringList display{"A", "C", "C"}, cancels{"A", "C", QString()};
    m_table.setEditorItems(display, cancels);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(m_table.editorItems(ColName), display);
    for (int col = ColCancel1; col <= ColCancel5; ++col)
        EXPECT_EQ(m_table.editorItems(col), cancels);
    EXPECT_EQ(m_table.editorItems(ColKey), CorrespondenceTable::keyItems());
    EXPECT_EQ(m_table.editorItems(ColType),
              (QStringList{"呼叫", "取消自身", "取消其他", QString()}));
    EXPECT_EQ(m_table.editorItems(ColDisplay), (QStringList{"静止", "闪烁", QString()}));
    EXPECT_TRUE(m_table.editorItems(ColCode).isEmpty());
    // A load of rows does not touch the lists.
    fill(2);
    EXPECT_EQ(m_table.displayTextItems(), display);
}

TEST_F(CorrespondenceTableTest, SelectionIsOneRowOrNone) {
    QSignalSpy spy(&m_table, &CorrespondenceTable::selectedRowChanged);
    EXPECT_EQ(m_table.selectedRow(), -1);
    m_table.setSelectedRow(0);  // no rows: stays none
    EXPECT_EQ(m_table.selectedRow(), -1);
    EXPECT_EQ(spy.count(), 0);

    fill(3);
    m_table.setSelectedRow(2);
    m_table.setSelectedRow(2);
    EXPECT_EQ(m_table.selectedRow(), 2);
    ASSERT_EQ(spy.count(), 1);
    // takeFirst also removes the entry, so the count at the end of the test covers just the calls
    // after this point.
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 2);

    m_table.setSelectedRow(3);  // past the end
    EXPECT_EQ(m_table.selectedRow(), -1);
    m_table.setSelectedRow(1);
    fill(3);  // a new load forgets the selection
    EXPECT_EQ(m_table.selectedRow(), -1);
    m_table.setSelectedRow(0);
    m_table.clearRows();
    EXPECT_EQ(m_table.selectedRow(), -1);
    // Five changes since then: row 3 gives -1, then 1, the load gives -1, then 0, and clearRows
    // gives -1.
    EXPECT_EQ(spy.count(), 5);
}

TEST_F(CorrespondenceTableTest, FindsCallersAndKeys) {
    m_table.setRows({fullRow("0A3F7", "1"), fullRow("0A3F7", "2"), fullRow("11223", "1")});
    // The code stands in rows 0 and 1, and the lookup returns the first of them.
    EXPECT_EQ(m_table.findCaller(QStringLiteral("0A3F7")), 0);
    EXPECT_EQ(m_table.findCaller(QStringLiteral("11223")), 2);
    EXPECT_EQ(m_table.findCaller(QStringLiteral("99999")), -1);
    EXPECT_TRUE(m_table.hasKey(QStringLiteral("0A3F7"), QStringLiteral("2")));
    // Code and key must meet in the same row: key "2" exists in the table, but under the other
    // code.
    EXPECT_FALSE(m_table.hasKey(QStringLiteral("11223"), QStringLiteral("2")));
}

TEST_F(CorrespondenceTableTest, EveryUserEditMarksItsRowUntilTheNextLoad) {
    // Each of the user's setters, on row 1 of three rows; the rows around it stay unedited.
    struct Case {
        const char* what;
        std::function<bool(CorrespondenceTable&)> edit;
    };
    // Each edit has to change row 1 as fill() left it, or the row would not count as edited.
    // Clearing cancel 4 works because fullRow gives that cell a text, and the key goes from "1" to
    // "5".
    const std::vector<Case> cases = {
        {"key", [](CorrespondenceTable& t) { return t.setKey(1, QStringLiteral("5")); }},
        {"type", [](CorrespondenceTable& t) { return t.setType(1, QStringLiteral("取消自身")); }},
        {"picked type",
         [](CorrespondenceTable& t) {
             // applyTypeRule has no result to return, so the wrapper answers true to fit the
             // common signature. Emptying the cells is enough to mark the row, even though its
             // type stays as loaded.
             t.applyTypeRule(1, QStringLiteral("取消其他"));
             return true;
         }},
        {"name", [](CorrespondenceTable& t) { return t.setName(1, QStringLiteral("AB")); }},
        {"mode",
         [](CorrespondenceTable& t) { return t.setDisplayMode(1, QStringLiteral("静止")); }},
        {"cancel", [](CorrespondenceTable& t) { return t.setCancel(1, 4, QString()); }},
        {"grid cell",
         [](CorrespondenceTable& t) {
             return t.setEditableCell(1, ColCancel2, QStringLiteral("x"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill(3);
        EXPECT_FALSE(m_table.hasEditedRows());
        ASSERT_TRUE(c.edit(m_table));
        EXPECT_TRUE(m_table.hasEditedRows());
        EXPECT_EQ(m_table.editedRows(), std::vector<int>{1});
        const std::vector<CorrespondenceTable::RowEdit> edits = m_table.unstoredEdits();
        ASSERT_EQ(edits.size(), 1u);
        EXPECT_EQ(edits[0].code, QStringLiteral("00001"));
        // The key is the one from the load, not the current one: in the "key" case the row already
        // reads "5" while loadedKey is still "1". Code and loaded key together identify the row
        // after a reload.
        EXPECT_EQ(edits[0].loadedKey, QStringLiteral("1"));
        // The edit holds the whole row as it now stands, so cells emptied by the type rule travel
        // with it.
        EXPECT_EQ(edits[0].edited, m_table.row(1));
        fill(3);
        // A load sets a new baseline, so edits not taken out through unstoredEdits beforehand are
        // forgotten.
        EXPECT_FALSE(m_table.hasEditedRows());
    }
}

TEST_F(CorrespondenceTableTest, EditsThatChangeNothingOrAreRefusedOrUndoneLeaveTheRowUnedited) {
    fill(2);
    const QString oldName = m_table.row(0).name;
    // The result tells whether the text was accepted, not whether it changed something: true here,
    // yet the row stays unedited.
    EXPECT_TRUE(m_table.setKey(0, m_table.row(0).key));
    EXPECT_TRUE(m_table.setType(0, QStringLiteral("呼叫")));
    EXPECT_FALSE(m_table.setName(0, QStringLiteral("ABCDE")));
    EXPECT_FALSE(m_table.setKey(7, QStringLiteral("2")));
    EXPECT_FALSE(m_table.hasEditedRows());
    // Changed and changed back by hand: nothing left to store.
    EXPECT_TRUE(m_table.setName(0, QStringLiteral("AB")));
    EXPECT_TRUE(m_table.hasEditedRows());
    EXPECT_TRUE(m_table.setName(0, oldName));
    // A row counts as edited while it differs from its baseline. A flag set on the first change
    // would still be up here.
    EXPECT_FALSE(m_table.hasEditedRows());
    // The system's own write is no edit of the user.
    GridRow g = m_table.row(1);
    g.mp3Name = QStringLiteral("009.mp3");
    m_table.replaceRow(1, g);
    EXPECT_FALSE(m_table.hasEditedRows());
}

TEST_F(CorrespondenceTableTest, AStoredRowIsNoLongerEdited) {
    fill(3);
    m_table.setKey(0, QStringLiteral("2"));
    m_table.setName(2, QStringLiteral("CD"));
    EXPECT_EQ(m_table.editedRows(), (std::vector<int>{0, 2}));
    // Storing row 2 must leave the edit in row 0 pending, so rows are settled one at a time.
    m_table.markStored(2);
    EXPECT_EQ(m_table.editedRows(), std::vector<int>{0});
    // Both rows lie outside 0 to 2 and must be ignored.
    m_table.markStored(-1);
    m_table.markStored(3);
    EXPECT_EQ(m_table.editedRows(), std::vector<int>{0});
    // An edit after the store counts again.
    m_table.setName(2, QStringLiteral("EF"));
    // "CD" became the baseline with markStored, so "EF" differs from it and the row is listed
    // again, in row order.
    EXPECT_EQ(m_table.editedRows(), (std::vector<int>{0, 2}));
}

TEST_F(CorrespondenceTableTest, EditsComeBackOntoTheirRowsAfterAReload) {
    // Caller A with keys 1 and 2, caller B with key 1.
    m_table.setRows({fullRow(QStringLiteral("AAAAA"), QStringLiteral("1"), 0),
                     fullRow(QStringLiteral("AAAAA"), QStringLiteral("2"), 0),
                     fullRow(QStringLiteral("BBBBB"), QStringLiteral("1"), 1)});
    m_table.setKey(1, QStringLiteral("7"));          // the key itself edited
    m_table.setType(2, QStringLiteral("取消自身"));  // the type rule emptied the row
    // Taken before the next setRows, which would discard the edits.
    const std::vector<CorrespondenceTable::RowEdit> edits = m_table.unstoredEdits();
    ASSERT_EQ(edits.size(), 2u);
    const GridRow editedKey = m_table.row(1);
    const GridRow editedType = m_table.row(2);

    // The reload put a new caller first and dropped caller A's key 1; markers moved.
    m_table.setRows({fullRow(QStringLiteral("CCCCC"), QStringLiteral("1"), 0),
                     fullRow(QStringLiteral("AAAAA"), QStringLiteral("2"), 1),
                     fullRow(QStringLiteral("BBBBB"), QStringLiteral("1"), 0)});
    QSignalSpy changed(&m_table, &CorrespondenceTable::cellsChanged);
    // The edits are matched by code and loaded key. The first was loaded as "AAAAA" with "2" and
    // is found under that key although it now carries "7"; the second is found under "BBBBB" with
    // "1". The result is the number of rows that got their edit back.
    EXPECT_EQ(m_table.restoreEdits(edits), 2);
    // One signal for each restored row.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(m_table.row(0), fullRow(QStringLiteral("CCCCC"), QStringLiteral("1"), 0));
    GridRow expectKey = editedKey;
    // The marker comes from the new load and not from the saved edit: row 1 goes from 0 to 1, row
    // 2 from 1 to 0.
    expectKey.marker = 1;
    EXPECT_EQ(m_table.row(1), expectKey);
    GridRow expectType = editedType;
    expectType.marker = 0;
    EXPECT_EQ(m_table.row(2), expectType);
    EXPECT_EQ(m_table.editedRows(), (std::vector<int>{1, 2}));
    // Kept edits keep their identity for the reload after.
    EXPECT_EQ(m_table.unstoredEdits()[0].loadedKey, QStringLiteral("2"));

    // A caller deleted from the store takes its edits with it.
    m_table.setRows({fullRow(QStringLiteral("CCCCC"), QStringLiteral("1"), 0)});
    // Neither code is in the new rows, so both edits are dropped and row 0 stays as loaded.
    EXPECT_EQ(m_table.restoreEdits(edits), 0);
    EXPECT_FALSE(m_table.hasEditedRows());
}

// A learned single key outside "1".."9" stands first in its row's key editor, so that the
// editor shows it and closing it unpicked keeps it; other rows get the plain list.
TEST_F(CorrespondenceTableTest, KeyEditorOfARowListsItsHexadecimalKeyFirst) {
    m_table.setRows(std::vector<GridRow>{
        fullRow(QStringLiteral("0A3F7"), QStringLiteral("C")),
        fullRow(QStringLiteral("0A3F8"), QStringLiteral("0")),
        fullRow(QStringLiteral("0A3F9"), QStringLiteral("5")),
    });
    const QStringList plain = CorrespondenceTable::keyItems();
    // "C" plus the nine plain keys gives ten items, while "5" is already in the plain list and
    // adds none.
    EXPECT_EQ(m_table.editorItems(0, ColKey), QStringList{"C"} + plain);
    EXPECT_EQ(m_table.editorItems(1, ColKey), QStringList{"0"} + plain);
    EXPECT_EQ(m_table.editorItems(2, ColKey), plain);
    EXPECT_EQ(m_table.editorItems(7, ColKey), plain);  // no such row
    // For the type column the row makes no difference: both overloads give the same list.
    EXPECT_EQ(m_table.editorItems(0, ColType), m_table.editorItems(ColType));
}

// setKey applies the key rule: either case in, upper case kept; a text that is no key is
// refused unless it is already the row's key.
TEST_F(CorrespondenceTableTest, SetKeyTakesOneHexadecimalDigit) {
    fill(1);
    EXPECT_TRUE(m_table.setKey(0, QStringLiteral("c")));
    EXPECT_EQ(m_table.row(0).key, QStringLiteral("C"));
    EXPECT_TRUE(m_table.setKey(0, QStringLiteral("0")));
    EXPECT_EQ(m_table.row(0).key, QStringLiteral("0"));
    // "G" is no hexadecimal digit, "10" has two digits, and the empty text and the blank have
    // none. After each refusal the key accepted last, "0", must still be there.
    for (const char* bad : {"G", "10", "", " "}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(m_table.setKey(0, QString::fromLatin1(bad)));
        EXPECT_EQ(m_table.row(0).key, QStringLiteral("0"));
    }
    GridRow g = m_table.row(0);
    g.key = QStringLiteral("12");  // from an older store
    // replaceRow takes the two-digit key without applying the key rule, which is how such a row
    // can exist for the check below.
    m_table.replaceRow(0, g);
    EXPECT_TRUE(m_table.setKey(0, QStringLiteral("12")));
    EXPECT_EQ(m_table.row(0).key, QStringLiteral("12"));
}
