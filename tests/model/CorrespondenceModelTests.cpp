/*
 * Exercises the Qt table model behind the correspondence grid: loading rows, editing cells, the
 * rule tied to the type column, the lists offered by cell editors, marker icons and the selected
 * row. The fixture owns one model and keeps a QAbstractItemModelTester attached to it, so the
 * signals sent by a load or an edit are checked against Qt's model contract while the test runs.
 * Tests usually load rows through fill or setRows first, then act on a cell and compare the texts
 * or the signal counts.
 */
#include "model/CorrespondenceModel.h"

#include <QAbstractItemModelTester>
#include <QPixmap>
#include <QSignalSpy>
#include <QSize>

#include <gtest/gtest.h>

#include <memory>

using namespace zarvo;

namespace {

// Lists thirteen cells in column order, so cell i belongs to column i + 1. None of the fixed cells
// is empty, which lets the tests on the type rule see that a cell was emptied.
CorrespondenceModel::RowCells fullRow(const QString& code, const QString& key) {
    return {QStringLiteral("1"),
            code,
            key,
            QStringLiteral("呼叫"),
            QStringLiteral("  a1"),
            QStringLiteral("闪烁"),
            QStringLiteral("VAVOR_00"),
            QStringLiteral("001.mp3"),
            QStringLiteral("  b1"),
            QStringLiteral("  c1"),
            QStringLiteral("  d1"),
            QStringLiteral("  e1"),
            QStringLiteral("  f1")};
}

// Columns count from 1 here while the list counts from 0, so mid(4) of the result starts at column
// 5, the display text.
QStringList rowTexts(const CorrespondenceModel& m, int row) {
    QStringList texts;
    for (int c = ColNumber; c <= ColCancel5; ++c) texts << m.cell(row, c);
    return texts;
}

// Icons made from separate pixmaps have different cache keys, and the marker icon test tells blue
// from red by that key.
QIcon filledIcon(Qt::GlobalColor color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

class CorrespondenceModelTest : public ::testing::Test {
protected:
    // The tester is attached while the model is still empty, so it follows the first load too. In
    // Fatal mode a broken model contract ends the test program instead of failing one expectation.
    void SetUp() override {
        m_tester = std::make_unique<QAbstractItemModelTester>(
            &m_model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    // Gives row r the code "0000" followed by r, so row 0 is "00000" and row 1 is "00001". The
    // codes are five characters long while count is at most 10.
    void fill(int count) {
        std::vector<CorrespondenceModel::RowCells> cells;
        for (int r = 0; r < count; ++r)
            cells.push_back(fullRow(QStringLiteral("0000%1").arg(r), QStringLiteral("1")));
        m_model.setRows(std::move(cells), std::vector<int>(count, 0));
    }
    // Turns a column counted from 1 into Qt's index counted from 0: ColNumber becomes 0 and
    // ColCancel5 becomes 12.
    QModelIndex at(int row, int col) const { return m_model.index(row, col - 1); }

    CorrespondenceModel m_model;
    // Declared after m_model so that it is destroyed first, while the model it watches still
    // exists.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

}  // namespace

TEST_F(CorrespondenceModelTest, HeadingsWidthsAndEditableColumns) {
    const QStringList headings{"编号",     "特征码",   "键值",     "类型",  "显示内容",
                               "显示方式", "语音目录", "语音文件", "取消1", "取消2",
                               "取消3",    "取消4",    "取消5"};
    const int widths[] = {50, 80, 55, 80, 80, 80, 80, 80, 55, 55, 55, 55, 55};
    const bool editable[] = {false, false, true, true, true, true, false,
                             false, true,  true, true, true, true};
    // flags() is asked about a real cell below, so the model needs at least one row.
    fill(1);
    ASSERT_EQ(m_model.columnCount(), 13);
    for (int c = 0; c < 13; ++c) {
        SCOPED_TRACE(c + 1);
        EXPECT_EQ(m_model.headerData(c, Qt::Horizontal).toString(), headings[c]);
        EXPECT_EQ(kColumnWidths[c], widths[c]);
        EXPECT_EQ(CorrespondenceModel::isEditableColumn(c + 1), editable[c]);
        const Qt::ItemFlags f = m_model.flags(m_model.index(0, c));
        // The flag seen by views must agree with isEditableColumn, which takes the column counted
        // from 1, hence c + 1 above and plain c here.
        EXPECT_EQ(f.testFlag(Qt::ItemIsEditable), editable[c]);
        EXPECT_TRUE(f.testFlag(Qt::ItemIsSelectable));
        EXPECT_TRUE(f.testFlag(Qt::ItemIsEnabled));
    }
    EXPECT_EQ(CorrespondenceModel::headings(), headings);
}

TEST_F(CorrespondenceModelTest, DisplayTextEditFollowsTheFourByteRule) {
    struct Case {
        QString typed;
        bool taken;
    };
    // Two Chinese characters fit and three do not, so a Chinese character counts as two bytes: 2 x
    // 2 = 4 is taken, 3 x 2 = 6 is refused. A count of UTF-8 bytes would already give 6 for two
    // characters. The empty text is taken, which lets the user clear the cell.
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
        // Puts a known text back before each case; otherwise a refused text could not be told from
        // one left over by the case before. setCell writes directly and does not apply the length
        // rule.
        m_model.setCell(0, ColName, QStringLiteral("old"));
        EXPECT_EQ(m_model.setData(at(0, ColName), c.typed), c.taken);
        EXPECT_EQ(m_model.cell(0, ColName), c.taken ? c.typed : QStringLiteral("old"));
        EXPECT_EQ(m_model.data(at(0, ColName), Qt::DisplayRole).toString(),
                  m_model.data(at(0, ColName), Qt::EditRole).toString());
    }
}

TEST_F(CorrespondenceModelTest, OnlyChangedDisplayTextsAndOnlyEditableColumnsAreJudged) {
    fill(1);
    // A long text already in the cell (from the host) survives leaving the editor unchanged.
    m_model.setCell(0, ColName, QStringLiteral("LONGER"));
    EXPECT_TRUE(m_model.setData(at(0, ColName), QStringLiteral("LONGER")));
    // The rule belongs to column 5 alone.
    EXPECT_TRUE(m_model.setData(at(0, ColCancel1), QStringLiteral("ABCDEFG")));
    EXPECT_EQ(m_model.cell(0, ColCancel1), QStringLiteral("ABCDEFG"));
    EXPECT_TRUE(m_model.setData(at(0, ColKey), QStringLiteral("7")));
    EXPECT_EQ(m_model.cell(0, ColKey), QStringLiteral("7"));
    // Read-only columns and other roles take nothing.
    for (int col : {ColNumber, ColCode, ColFolder, ColMp3Name}) {
        const QString before = m_model.cell(0, col);
        EXPECT_FALSE(m_model.setData(at(0, col), QStringLiteral("x")));
        EXPECT_EQ(m_model.cell(0, col), before);
    }
    // The type column is editable, so this refusal comes from the role alone.
    EXPECT_FALSE(m_model.setData(at(0, ColType), QStringLiteral("x"), Qt::DisplayRole));
}

TEST_F(CorrespondenceModelTest, TypeRuleEmptiesColumnsFiveToThirteenOnlyForNonCallTypes) {
    fill(2);
    const QStringList untouchedRow = rowTexts(m_model, 1);
    QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);

    // The notice arrives when an item is picked, before the editor writes the type into its cell.
    // The rule therefore empties the other cells while the type cell still holds the old text.
    m_model.comboPickNotice(0, ColType, QStringLiteral("取消自身"), 1);
    QStringList expected = rowTexts(m_model, 0);
    EXPECT_EQ(expected.mid(0, 4), (QStringList{"1", "00000", "1", "呼叫"}));  // type not yet set
    // Columns 5 to 13 are nine cells, at positions 4 to 12 of the list.
    EXPECT_EQ(expected.mid(4), QStringList(9, QString()));
    // Nine emptied cells are announced by a single dataChanged, not by one signal per cell.
    EXPECT_EQ(changed.count(), 1);

    m_model.comboPickNotice(0, ColType, QStringLiteral("呼叫"), 0);  // does not bring them back
    EXPECT_EQ(rowTexts(m_model, 0), expected);
    EXPECT_EQ(rowTexts(m_model, 1), untouchedRow);

    // "取消其他" and the empty item empty the row too.
    for (const QString& type : {QStringLiteral("取消其他"), QString()}) {
        fill(1);
        // The index argument is 2 for both types, so between the two passes only the text differs.
        m_model.comboPickNotice(0, ColType, type, 2);
        EXPECT_EQ(rowTexts(m_model, 0).mid(4), QStringList(9, QString()));
    }
}

TEST_F(CorrespondenceModelTest, PicksInOtherColumnsOrRowsAreIgnored) {
    fill(1);
    const QStringList before = rowTexts(m_model, 0);
    m_model.comboPickNotice(0, ColDisplay, QStringLiteral("静止"), 0);
    m_model.comboPickNotice(0, ColKey, QStringLiteral("取消自身"), 1);
    m_model.comboPickNotice(0, ColCancel1, QString(), 3);
    // With one row loaded, row 1 is just past the end; this call and the next must be ignored
    // without touching row 0.
    m_model.comboPickNotice(1, ColType, QStringLiteral("取消自身"), 1);
    m_model.comboPickNotice(-1, ColType, QStringLiteral("取消自身"), 1);
    EXPECT_EQ(rowTexts(m_model, 0), before);
}

TEST_F(CorrespondenceModelTest, SetRowsReplacesEverythingInOneResetAndKeepsMarkers) {
    QSignalSpy reset(&m_model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&m_model, &QAbstractItemModel::rowsInserted);
    const int count = 10000;
    std::vector<CorrespondenceModel::RowCells> cells;
    std::vector<int> markers;
    for (int r = 0; r < count; ++r) {
        cells.push_back(fullRow(QString::number(r), QStringLiteral("1")));
        markers.push_back(r % 2);
    }
    m_model.setRows(std::move(cells), std::move(markers));
    EXPECT_EQ(reset.count(), 1);
    // Ten thousand rows arrive without a single rowsInserted, so views refresh once for the whole
    // load.
    EXPECT_EQ(inserted.count(), 0);
    ASSERT_EQ(m_model.rows(), count);
    EXPECT_EQ(m_model.cell(9999, ColCode), QStringLiteral("9999"));
    EXPECT_EQ(m_model.marker(9999), 1);
    // Markers alternate with r % 2, so row 9999 has 1 and row 9998 has 0. The role answers on the
    // number column and gives an invalid value on the code column below.
    EXPECT_EQ(m_model.data(at(9998, ColNumber), CorrespondenceModel::MarkerRole).toInt(), 0);
    EXPECT_FALSE(m_model.data(at(9998, ColCode), CorrespondenceModel::MarkerRole).isValid());

    // Fewer markers than rows: the rest are 0; any non-zero marker is 1.
    m_model.setRows({fullRow("A", "1"), fullRow("B", "1"), fullRow("C", "1")}, {5});
    EXPECT_EQ(m_model.rows(), 3);
    EXPECT_EQ(m_model.marker(0), 1);
    EXPECT_EQ(m_model.marker(2), 0);
    EXPECT_EQ(m_model.marker(3), 0);  // out of range
    EXPECT_EQ(m_model.cell(3, ColCode), QString());
    EXPECT_EQ(m_model.cell(0, 14), QString());

    m_model.clearRows();
    EXPECT_EQ(m_model.rows(), 0);
    EXPECT_EQ(m_model.rowCount(), 0);

    m_model.appendRow(fullRow("D", "2"), 1);
    // Unlike setRows, appendRow announces an insertion. The spy has been counting since the start
    // of the test, so the loads above added nothing to it.
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(m_model.cell(0, ColKey), QStringLiteral("2"));
    EXPECT_EQ(m_model.marker(0), 1);
}

TEST_F(CorrespondenceModelTest, MarkerIconsOnlyWhenSupplied) {
    m_model.setRows({fullRow("A", "1"), fullRow("B", "1")}, {0, 1});
    // Without icons the model returns an invalid variant, not an empty icon.
    EXPECT_FALSE(m_model.data(at(0, ColNumber), Qt::DecorationRole).isValid());
    const QIcon blue = filledIcon(Qt::blue), red = filledIcon(Qt::red);
    m_model.setMarkerIcons(blue, red);
    // QIcon has no equality operator, so the cache key stands in for it; copies of an icon share
    // the key.
    EXPECT_EQ(qvariant_cast<QIcon>(m_model.data(at(0, ColNumber), Qt::DecorationRole)).cacheKey(),
              blue.cacheKey());
    EXPECT_EQ(qvariant_cast<QIcon>(m_model.data(at(1, ColNumber), Qt::DecorationRole)).cacheKey(),
              red.cacheKey());
    EXPECT_FALSE(m_model.data(at(1, ColCode), Qt::DecorationRole).isValid());
}

TEST_F(CorrespondenceModelTest, EditorItemsStartWithOneEmptyItemAndFixedListsAreFixed) {
    EXPECT_EQ(m_model.displayTextItems(), QStringList{QString()});
    EXPECT_EQ(m_model.cancelItems(), QStringList{QString()});
    EXPECT_EQ(CorrespondenceModel::keyItems(),
              (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(CorrespondenceModel::typeItems(),
              (QStringList{"呼叫", "取消自身", "取消其他", QString()}));
    EXPECT_EQ(CorrespondenceModel::displayModeItems(), (QStringList{"静止", "闪烁", QString()}));

    QSignalSpy spy(&m_model, &CorrespondenceModel::editorItemsChanged);
    // The repeated "C" and the trailing empty item must survive as given: the model neither
    // removes duplicates nor drops empty texts.
    const QStringList display{"A", "C", "C"}, cancels{"A", "C", QString()};
    m_model.setEditorItems(display, cancels);
    // Both lists are replaced together under one signal.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(m_model.displayTextItems(), display);
    EXPECT_EQ(m_model.cancelItems(), cancels);
    EXPECT_EQ(m_model.editorItems(ColName), display);
    for (int col = ColCancel1; col <= ColCancel5; ++col)
        EXPECT_EQ(m_model.editorItems(col), cancels);
    EXPECT_EQ(m_model.editorItems(ColKey), CorrespondenceModel::keyItems());
    EXPECT_EQ(m_model.editorItems(ColType), CorrespondenceModel::typeItems());
    EXPECT_EQ(m_model.editorItems(ColDisplay), CorrespondenceModel::displayModeItems());
    EXPECT_TRUE(m_model.editorItems(ColCode).isEmpty());
    // A load of rows does not touch the lists.
    fill(2);
    EXPECT_EQ(m_model.displayTextItems(), display);
}

TEST_F(CorrespondenceModelTest, SelectionIsOneRowOrNone) {
    QSignalSpy spy(&m_model, &CorrespondenceModel::selectedRowChanged);
    EXPECT_EQ(m_model.selectedRow(), -1);
    m_model.setSelectedRow(0);  // no rows: stays none
    EXPECT_EQ(m_model.selectedRow(), -1);
    // Asking for a missing row while nothing is selected leaves -1 in place, so there is no change
    // to announce.
    EXPECT_EQ(spy.count(), 0);

    fill(3);
    m_model.setSelectedRow(2);
    m_model.setSelectedRow(2);
    EXPECT_EQ(m_model.selectedRow(), 2);
    // The second call for row 2 changes nothing and stays silent.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 2);

    m_model.setSelectedRow(3);  // past the end
    EXPECT_EQ(m_model.selectedRow(), -1);
    m_model.setSelectedRow(1);
    fill(3);  // a new load forgets the selection
    EXPECT_EQ(m_model.selectedRow(), -1);
    m_model.setSelectedRow(0);
    m_model.clearRows();
    EXPECT_EQ(m_model.selectedRow(), -1);
    // takeFirst emptied the spy, so the count starts anew: to -1 for row 3, to 1, to -1 by the
    // load, to 0, and to -1 by clearRows make 5.
    EXPECT_EQ(spy.count(), 5);
}
