/*
 * Drives undo, redo, search and the row filter through the main window, then checks the store, the
 * table and the grid against each other. The fixture inserts rows straight into the store and
 * opens the file, so a test begins with known rows and nothing to undo. Learning and 设置对应关系 then
 * add steps to the workspace's undo stack, which the menu items and Ctrl+Z or Ctrl+Y walk. The
 * find window selects rows in that same table and hides rows in the grid view, while the model
 * keeps them all.
 */
#include "AppFixture.h"

#include "app/ContinuousLearnDlg.h"
#include "app/FindDlg.h"
#include "app/GridFilter.h"
#include "app/GridView.h"
#include "common/KeyTypes.h"
#include "operations/ConfigFiles.h"
#include "operations/TableChangeCommands.h"
#include "operations/TableLoader.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace zarvo::test {
namespace {

class UndoFindWindow : public AppFixture {
protected:
    // The window over file 大厅: callers 0A3F7 (named A01) and 11111, and 0B000 (named B01).
    CZarvoDlg& withThreeCallers() {
        CZarvoDlg& w = shownWithStore();
        showActive();
        w.presenceTick();
        EXPECT_TRUE(ws->store.isOpen());
        // Row numbers in the tests follow this order, not the order of the codes: 0A3F7 is row 0,
        // 11111 row 1, 0B000 row 2.
        for (const auto& [code, name] :
             {std::pair{"0A3F7", "A01"}, {"11111", ""}, {"0B000", "B01"}}) {
            RelationRow r;
            r.code = QString::fromLatin1(code);
            r.key = QStringLiteral("1");
            // An empty name leaves the type empty too, so 11111 stands as a key learned but not
            // yet set.
            r.type = *name ? QStringLiteral("呼叫") : QString();
            r.name = QString::fromLatin1(name);
            r.fileName = QStringLiteral("大厅");
            EXPECT_TRUE(ws->store.InsertRow(r));
        }
        EXPECT_TRUE(OpenFile(*ws, QStringLiteral("大厅")));
        return w;
    }

    // Counts 大厅 by name whichever file is open, so a test can still check it after switching
    // files. Compared with gridRows(), it shows whether a step reached both the store and the
    // grid.
    int storedRows() { return static_cast<int>(ws->store.SelectFileRows("大厅").size()); }
    int gridRows() { return window().grid()->model()->rowCount(); }
    void keys(int key) { QTest::keyClick(&window(), Qt::Key(key), Qt::ControlModifier); }
};

TEST_F(UndoFindWindow, CtrlZAndCtrlYUndoAndRedoALearnAndTheMenuFollowsTheStack) {
    CZarvoDlg& w = withThreeCallers();
    QAction* undo = w.action(CZarvoDlg::CmdUndo);
    QAction* redo = w.action(CZarvoDlg::CmdRedo);
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(undo->text(), QStringLiteral("撤销\tCtrl+Z"));
    EXPECT_EQ(redo->text(), QStringLiteral("重做\tCtrl+Y"));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    // Two keys for one caller add two rows: 3 + 2 = 5. Of the queued 0C0001, the first five
    // characters are the code and the last is the key.
    w.controlAs<QComboBox>(ids::kKeyCount)->setEditText(QStringLiteral("2"));
    ASSERT_TRUE(host.queueKeyPress(QStringLiteral("0C0001")));
    w.controlAs<QPushButton>(ids::kLearnButton)->click();
    ASSERT_EQ(gridRows(), 5);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    keys(Qt::Key_Z);
    EXPECT_EQ(storedRows(), 3);
    EXPECT_EQ(gridRows(), 3);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());

    keys(Qt::Key_Y);
    EXPECT_EQ(storedRows(), 5);
    EXPECT_EQ(gridRows(), 5);
    EXPECT_EQ(ws->table.cell(4, ColCode), QStringLiteral("0C000"));
    EXPECT_TRUE(undo->isEnabled());

    // 设置对应关系 is a step of its own, undone through the menu item.
    ws->table.setSelectedRow(1);
    // These two calls change the table alone; the row reaches the store with the click on the
    // button.
    ASSERT_TRUE(ws->table.setType(1, QStringLiteral("呼叫")));
    ASSERT_TRUE(ws->table.setName(1, QStringLiteral("C9")));
    w.controlAs<QPushButton>(ids::kSetButton)->click();
    // The stored name is in lower case and filled with spaces on the left to four characters: C9
    // becomes two spaces and c9.
    EXPECT_EQ(ws->store.SelectRow("11111", "1", "大厅")->name, QStringLiteral("  c9"));
    undo->trigger();
    EXPECT_TRUE(ws->store.SelectRow("11111", "1", "大厅")->name.isEmpty());
    EXPECT_TRUE(ws->table.cell(1, ColName).isEmpty());
    // The learn and the undone 设置对应关系 both count, as an undone step stays on the stack for redo.
    EXPECT_EQ(ws->undoStack.count(), 2);

    // Another file: nothing to undo any more.
    ASSERT_TRUE(NewFile(*ws, QStringLiteral("门诊")));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    keys(Qt::Key_Z);
    // The learned rows of 大厅 must survive a Ctrl+Z pressed while 门诊 is open.
    EXPECT_EQ(storedRows(), 5);
}

TEST_F(UndoFindWindow, CtrlFFindsACodeOrADisplayTextAndTheFilterNarrowsTheRows) {
    CZarvoDlg& w = withThreeCallers();
    ws->table.setSelectedRow(0);
    keys(Qt::Key_F);
    auto* find = w.findChild<FindDlg*>();
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(find));
    EXPECT_EQ(w.action(CZarvoDlg::CmdFind)->text(), QStringLiteral("查找…\tCtrl+F"));

    // A display text, found after the selected row and round again.
    QTest::keyClicks(find->textEdit(), QStringLiteral("b0"));
    find->findButton()->click();
    // The search starts below row 0 and ignores case: row 1 has no b0, row 2 has it.
    EXPECT_EQ(ws->table.selectedRow(), 2);
    EXPECT_EQ(w.grid()->firstSelectedRow(), 2);
    // A code, with Enter in the text.
    find->textEdit()->setText(QStringLiteral("1111"));
    QTest::keyClick(find->textEdit(), Qt::Key_Return);
    // From row 2 the search wraps past the end, passes row 0 and stops at 11111.
    EXPECT_EQ(ws->table.selectedRow(), 1);
    find->textEdit()->setText(QStringLiteral("zz"));
    find->findButton()->click();
    // A search without a match leaves the selection where it was.
    EXPECT_EQ(ws->table.selectedRow(), 1);
    EXPECT_EQ(find->statusLabel()->text(), QStringLiteral("找不到“zz”"));

    // The filter hides the rows that do not match, and no row changes its number.
    find->textEdit()->setText(QStringLiteral("0"));
    find->filterBox()->setChecked(true);
    EXPECT_FALSE(w.grid()->isRowHidden(0));
    EXPECT_TRUE(w.grid()->isRowHidden(1));
    EXPECT_FALSE(w.grid()->isRowHidden(2));
    EXPECT_EQ(find->statusLabel()->text(), QStringLiteral("显示 2 / 3 行"));
    EXPECT_EQ(gridRows(), 3);
    find->textEdit()->setText(QStringLiteral("a01"));
    // With the box still checked, new text filters at once; a01 matches the name in row 0 alone.
    EXPECT_EQ(find->filter().shownRows(), 1);

    // A reload (after a deletion and its undo) keeps the grid narrowed.
    ws->table.setSelectedRow(0);
    ws->undoStack.clear();
    prompter.answers = {MsgResult::Ok};
    ASSERT_TRUE(DeleteCallerCommand::run(*ws, 2));
    w.action(CZarvoDlg::CmdUndo)->trigger();
    EXPECT_EQ(ws->table.rows(), 3);
    EXPECT_EQ(find->filter().shownRows(), 1);
    EXPECT_FALSE(w.grid()->isRowHidden(0));
    EXPECT_TRUE(w.grid()->isRowHidden(2));

    // Closing the window shows every row again.
    find->close();
    for (int r = 0; r < 3; ++r) EXPECT_FALSE(w.grid()->isRowHidden(r)) << r;
}

// Over a table taller than the grid, the filter leaves the grid laid out for the rows it shows
// (its scroll range and each row's place), follows an edit of a row, and gives every row back.
TEST_F(UndoFindWindow, TheFilteredGridLaysOutTheRowsShownAndFollowsEdits) {
    CZarvoDlg& w = shownWithStore();
    showActive();
    w.presenceTick();
    ASSERT_TRUE(ws->store.beginTransaction());
    for (int i = 0; i < 300; ++i) {
        RelationRow r;
        // Codes run from 10000 to 10299, all digits, so the later filter text b can match names
        // only: B1, B2 and B3 in rows 0, 100 and 200.
        r.code = QStringLiteral("1%1").arg(i, 4, 10, QLatin1Char('0'));
        r.key = QStringLiteral("1");
        if (i % 100 == 0) {
            r.type = QStringLiteral("呼叫");
            r.name = QStringLiteral("B%1").arg(i / 100 + 1);
        }
        r.fileName = QStringLiteral("大厅");
        ASSERT_TRUE(ws->store.InsertRow(r));
    }
    ASSERT_TRUE(ws->store.commit());
    ASSERT_TRUE(OpenFile(*ws, QStringLiteral("大厅")));
    GridView* grid = w.grid();
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    // Pending layout work has to run before the scroll range and row positions mean anything.
    QApplication::processEvents();
    ASSERT_GT(grid->verticalScrollBar()->maximum(), 0);

    w.action(CZarvoDlg::CmdFind)->trigger();
    auto* find = w.findChild<FindDlg*>();
    ASSERT_NE(find, nullptr);
    find->textEdit()->setText(QStringLiteral("b"));
    find->filterBox()->setChecked(true);
    QApplication::processEvents();
    EXPECT_EQ(find->filter().shownRows(), 3);
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0);
    // Row 200 is the third row shown, so two row heights lie above it; a point just inside the
    // second place belongs to row 100.
    EXPECT_EQ(grid->rowViewportPosition(200), 2 * rowHeight);
    EXPECT_EQ(grid->rowAt(rowHeight + 1), 100);

    // A row whose name comes to match is shown, one whose name no longer does is hidden.
    ASSERT_TRUE(ws->table.setType(150, QStringLiteral("呼叫")));
    ASSERT_TRUE(ws->table.setName(150, QStringLiteral("B9")));
    ASSERT_TRUE(ws->table.setName(0, QStringLiteral("C1")));
    QApplication::processEvents();
    EXPECT_FALSE(grid->isRowHidden(150));
    EXPECT_TRUE(grid->isRowHidden(0));
    // One row came and one went, leaving 100, 150 and 200, so row 150 now takes the second place.
    EXPECT_EQ(find->filter().shownRows(), 3);
    EXPECT_EQ(grid->rowViewportPosition(150), rowHeight);

    find->filterBox()->setChecked(false);
    QApplication::processEvents();
    for (int r = 0; r < 300; ++r) ASSERT_FALSE(grid->isRowHidden(r)) << r;
    EXPECT_GT(grid->verticalScrollBar()->maximum(), 0);
    // The difference between two positions holds at any scroll offset, unlike a single position.
    EXPECT_EQ(grid->rowViewportPosition(150) - grid->rowViewportPosition(100), 50 * rowHeight);
}

// A continuous-learning run is one step: one Ctrl+Z takes every caller of it away.
TEST_F(UndoFindWindow, OneUndoRemovesAWholeContinuousLearningRun) {
    CZarvoDlg& w = withThreeCallers();
    w.action(CZarvoDlg::CmdContinuousLearn)->trigger();
    auto* learn = w.findChild<ContinuousLearnDlg*>();
    ASSERT_NE(learn, nullptr);
    ASSERT_TRUE(host.queueKeyPress(QStringLiteral("0C0001")));
    ASSERT_TRUE(host.queueKeyPress(QStringLiteral("0D0001")));
    learn->keyCountBox()->setEditText(QStringLiteral("1"));
    learn->namesEdit()->setText(QStringLiteral("床98"));  // 床100 would be five bytes: the end
    learn->startButton()->click();
    // The run ends by itself inside the click: the two presses take 床98 and 床99, and no name is
    // left that fits.
    ASSERT_FALSE(learn->running());
    learn->close();
    ASSERT_EQ(storedRows(), 5);
    EXPECT_EQ(ws->undoStack.count(), 1);

    // The main window must be active again after the learning window closes, or its shortcuts
    // would not fire.
    showActive();
    keys(Qt::Key_Z);
    EXPECT_EQ(storedRows(), 3);
    EXPECT_EQ(gridRows(), 3);
    keys(Qt::Key_Y);
    EXPECT_EQ(storedRows(), 5);
    // Redo brings back the names given during the run, not just the codes.
    EXPECT_EQ(ws->store.SelectRow("0D000", "1", "大厅")->name, QStringLiteral("床99"));
}

TEST_F(UndoFindWindow, TheEditMenuSitsBetweenFileAndHostOperations) {
    CZarvoDlg& w = window();
    QStringList menus;
    for (QAction* top : w.menuBar()->actions()) menus << top->text();
    // Guards the index below and makes sure that 编辑 has a menu on either side.
    ASSERT_GE(menus.size(), 3);
    EXPECT_EQ(menus[1], QStringLiteral("编辑(&E)"));
}

}  // namespace
}  // namespace zarvo::test
