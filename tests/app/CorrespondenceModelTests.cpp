/*
 * Checks a Qt item model laid over a correspondence table: what it shows, which edits it lets
 * through and how changes of the table reach a view. Every test starts from two call rows, A and
 * B, put into the table once the model tester is attached. Edits go in through the model and are
 * read back from the table; resets start in the table and are read back through the model.
 */
#include "app/CorrespondenceModel.h"

#include <QAbstractItemModelTester>
#include <QPixmap>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace zarvo;

namespace {

// Rows differ only in code and marker. The leading blanks of the name and the first cancel are
// stored text, so comparisons have to include them.
GridRow callRow(const QString& code, int marker) {
    GridRow g;
    g.code = code;
    g.key = QStringLiteral("1");
    g.type = QStringLiteral("呼叫");
    g.name = QStringLiteral("  a1");
    g.display = QStringLiteral("闪烁");
    g.cancels[0] = QStringLiteral("  b1");
    g.marker = marker;
    return g;
}

// QIcon has no equality operator, so tests compare cacheKey(), which copies of one icon share.
// QPixmap needs a running QGuiApplication.
QIcon filledIcon(Qt::GlobalColor color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// The item model over a table, checked by Qt's own model tester through every change.
class CorrespondenceModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Attached before setRows so that the first fill is checked too. In Fatal mode a broken
        // model rule aborts the process and does not show as a failed expectation.
        m_tester = std::make_unique<QAbstractItemModelTester>(
            &m_model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        m_table.setRows({callRow("A", 0), callRow("B", 1)});
    }
    // Col constants count from 1, as the table does, and model columns from 0.
    QModelIndex at(int row, int col) const { return m_model.index(row, col - 1); }

    // Order matters: members are destroyed in reverse, so the tester goes before the model it
    // watches, and the model before its table.
    CorrespondenceTable m_table;
    CorrespondenceModel m_model{m_table};
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

}  // namespace

TEST_F(CorrespondenceModelTest, HeadersWidthsAndFlagsFollowTheTable) {
    const int widths[] = {50, 80, 55, 80, 80, 80, 80, 80, 55, 55, 55, 55, 55};
    ASSERT_EQ(m_model.columnCount(), kGridColumnCount);
    ASSERT_EQ(m_model.rowCount(), 2);
    for (int c = 0; c < kGridColumnCount; ++c) {
        SCOPED_TRACE(c + 1);
        EXPECT_EQ(m_model.headerData(c, Qt::Horizontal).toString(),
                  CorrespondenceTable::headings().at(c));
        EXPECT_EQ(kColumnWidths[static_cast<size_t>(c)], widths[c]);
        const Qt::ItemFlags f = m_model.flags(m_model.index(0, c));
        EXPECT_EQ(f.testFlag(Qt::ItemIsEditable), CorrespondenceTable::isEditableColumn(c + 1));
        EXPECT_TRUE(f.testFlag(Qt::ItemIsSelectable));
        EXPECT_EQ(m_model.data(m_model.index(1, c)).toString(), m_table.cell(1, c + 1));
    }
}

TEST_F(CorrespondenceModelTest, EditsGoThroughTheTablesRules) {
    QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
    EXPECT_FALSE(m_model.setData(at(0, ColName), QStringLiteral("ABCDE")));
    EXPECT_EQ(m_table.row(0).name, QStringLiteral("  a1"));
    EXPECT_TRUE(m_model.setData(at(0, ColName), QStringLiteral("AB")));
    EXPECT_EQ(m_table.row(0).name, QStringLiteral("AB"));
    // One signal for two attempts: the refused ABCDE announced nothing.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), at(0, ColName));
    EXPECT_FALSE(m_model.setData(at(0, ColCode), QStringLiteral("x")));
    EXPECT_FALSE(m_model.setData(at(0, ColKey), QStringLiteral("3"), Qt::DisplayRole));

    // A type picked in the editor empties the row at once; picks elsewhere change nothing.
    m_model.comboPickNotice(1, ColDisplay, QStringLiteral("取消自身"), 1);
    EXPECT_EQ(m_table.row(1).name, QStringLiteral("  a1"));
    m_model.comboPickNotice(1, ColType, QStringLiteral("取消自身"), 1);
    EXPECT_TRUE(m_table.row(1).name.isEmpty());
    EXPECT_TRUE(m_table.row(1).cancels[0].isEmpty());
    EXPECT_EQ(m_table.row(1).type, QStringLiteral("呼叫"));  // the edit has not ended yet
}

TEST_F(CorrespondenceModelTest, TableResetsAndMarkersReachTheView) {
    // Attached after SetUp, so the first fill is not counted.
    QSignalSpy reset(&m_model, &QAbstractItemModel::modelReset);
    m_table.setRows({callRow("C", 1)});
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(m_model.rowCount(), 1);
    EXPECT_EQ(m_model.data(at(0, ColNumber), CorrespondenceModel::MarkerRole).toInt(), 1);
    EXPECT_FALSE(m_model.data(at(0, ColCode), CorrespondenceModel::MarkerRole).isValid());

    // Markers 0 and 1 side by side: row 0 must get the first icon and row 1 the second, in the
    // number column alone.
    m_table.setRows({callRow("A", 0), callRow("B", 1)});
    EXPECT_FALSE(m_model.data(at(0, ColNumber), Qt::DecorationRole).isValid());
    const QIcon blue = filledIcon(Qt::blue), red = filledIcon(Qt::red);
    m_model.setMarkerIcons(blue, red);
    EXPECT_EQ(qvariant_cast<QIcon>(m_model.data(at(0, ColNumber), Qt::DecorationRole)).cacheKey(),
              blue.cacheKey());
    EXPECT_EQ(qvariant_cast<QIcon>(m_model.data(at(1, ColNumber), Qt::DecorationRole)).cacheKey(),
              red.cacheKey());
    EXPECT_FALSE(m_model.data(at(1, ColCode), Qt::DecorationRole).isValid());
    m_table.clearRows();
    EXPECT_EQ(m_model.rowCount(), 0);
}
