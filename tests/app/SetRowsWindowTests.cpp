#include "AppFixture.h"
#include "support/Mp3Bytes.h"

#include "app/FindDlg.h"
#include "app/GridFilter.h"
#include "app/GridView.h"
#include "app/SetRowsDlg.h"
#include "operations/ConfigFiles.h"
#include "operations/Startup.h"
#include "operations/TableChangeCommands.h"
#include "operations/TableLoader.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace zarvo::test {
namespace {

class SetRowsWindow : public AppFixture {
protected:
    // Six learned keys of caller 0A3F7 in the open file 大厅, in the grid.
    void sixLearnedRows() {
        ws->file.open(QStringLiteral("大厅"), CurrentFile::Lock::None);
        for (int k = 1; k <= 6; ++k)
            ws->store.InsertLearnedKey(QStringLiteral("0A3F7"), QString::number(k),
                                       QStringLiteral("大厅"));
        LoadTable(*ws);
    }
    void selectRows(const std::vector<int>& rows) {
        GridView* grid = dlg->grid();
        grid->clearSelection();
        for (int r : rows) {
            grid->selectionModel()->select(grid->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    RelationRow stored(int k) {
        return *ws->store.SelectRow(QStringLiteral("0A3F7"), QString::number(k),
                                    QStringLiteral("大厅"));
    }
};

// Rows 2, 3 and 5 selected in the grid become call rows named B07, B08, B09, blinking, with
// 语音1 and voice files 001, 002 and 004; the other rows stay learned keys.
TEST_F(SetRowsWindow, TheGridMenuSetsEverySelectedRow) {
    CZarvoDlg& w = shownWithStore();
    sixLearnedRows();
    const QString voice = home.filePath(QStringLiteral("v.mp3"));
    {
        QFile f(voice);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(mp3WithTail(QByteArray(145, 'x')));
    }
    selectRows({1, 2, 4});
    EXPECT_EQ(w.grid()->selectedRowIndexes(), (std::vector<int>{1, 2, 4}));

    bool filled = false;
    setThroughMenu([&](SetRowsDlg& set) {
        filled = true;
        EXPECT_EQ(set.okButton()->text(), QStringLiteral("设置 3 行"));
        set.typeBox()->setCurrentIndex(set.typeBox()->findText(QStringLiteral("呼叫")));
        set.modeBox()->setCurrentIndex(set.modeBox()->findText(QStringLiteral("闪烁")));
        set.namesCheck()->setChecked(true);
        set.namesEdit()->setText(QStringLiteral("B07"));
        set.voiceCheck(0)->setChecked(true);
        set.voiceEdit(0)->setText(voice);
        set.okButton()->click();
    });
    ASSERT_TRUE(filled);

    EXPECT_TRUE(prompter.shown.empty()) << prompter.texts().join('\n').toStdString();
    const std::vector<std::pair<int, QString>> set = {{2, " b07"}, {3, " b08"}, {5, " b09"}};
    const QStringList files = {"001.mp3", "002.mp3", "004.mp3"};
    for (size_t i = 0; i < set.size(); ++i) {
        const RelationRow r = stored(set[i].first);
        EXPECT_EQ(r.type, QStringLiteral("呼叫")) << i;
        EXPECT_EQ(r.name, set[i].second) << i;
        EXPECT_EQ(r.display, QStringLiteral("闪烁")) << i;
        EXPECT_EQ(r.voices[0], voice) << i;
        EXPECT_EQ(r.mp3Name, files[static_cast<qsizetype>(i)]) << i;
        EXPECT_EQ(QFileInfo(home.filePath(QStringLiteral("大厅/VAVOR_00/") + r.mp3Name)).size(),
                  145)
            << i;
    }
    for (int k : {1, 4, 6}) EXPECT_TRUE(stored(k).type.isEmpty()) << k;
    EXPECT_EQ(ws->table.cell(1, ColName), QStringLiteral(" b07"));
}

// In a grid longer than the window, 设置所选行 over three rows in the middle keeps those rows
// selected and the grid where it was scrolled; 编辑 names the step for 撤销 and then 重做.
TEST_F(SetRowsWindow, TheRowsStaySelectedTheGridStaysAndUndoNamesTheStep) {
    CZarvoDlg& w = shownWithStore();
    showActive();
    ws->file.open(QStringLiteral("大厅"), CurrentFile::Lock::None);
    for (int c = 0; c < 60; ++c)
        ws->store.InsertLearnedKey(QStringLiteral("0A%1").arg(c, 3, 10, QLatin1Char('0')),
                                   QStringLiteral("1"), QStringLiteral("大厅"));
    LoadTable(*ws);
    settle();
    GridView* grid = w.grid();
    grid->verticalScrollBar()->setValue(20);
    const int scrolled = grid->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    ASSERT_LT(scrolled, grid->verticalScrollBar()->maximum());
    selectRows({22, 23, 25});
    EXPECT_EQ(grid->verticalScrollBar()->value(), scrolled);

    bool filled = false;
    setThroughMenu([&](SetRowsDlg& set) {
        filled = true;
        set.typeBox()->setCurrentIndex(set.typeBox()->findText(QStringLiteral("取消自身")));
        set.okButton()->click();
    });
    ASSERT_TRUE(filled);
    settle();
    EXPECT_TRUE(prompter.shown.empty()) << prompter.texts().join('\n').toStdString();
    EXPECT_EQ(ws->table.cell(23, ColType), QStringLiteral("取消自身"));
    EXPECT_EQ(grid->selectedRowIndexes(), (std::vector<int>{22, 23, 25}));
    EXPECT_EQ(ws->table.selectedRow(), 22);
    EXPECT_EQ(grid->verticalScrollBar()->value(), scrolled);

    QAction* undo = w.action(CZarvoDlg::CmdUndo);
    QAction* redo = w.action(CZarvoDlg::CmdRedo);
    EXPECT_EQ(undo->text(), QStringLiteral("撤销 设置所选行 (3 行)\tCtrl+Z"));
    EXPECT_EQ(redo->text(), QStringLiteral("重做\tCtrl+Y"));
    undo->trigger();
    EXPECT_TRUE(ws->table.cell(23, ColType).isEmpty());
    EXPECT_EQ(undo->text(), QStringLiteral("撤销\tCtrl+Z"));
    EXPECT_EQ(redo->text(), QStringLiteral("重做 设置所选行 (3 行)\tCtrl+Y"));
    redo->trigger();
    EXPECT_EQ(ws->table.cell(23, ColType), QStringLiteral("取消自身"));
}

// Cancel in the dialog changes nothing.
TEST_F(SetRowsWindow, CancelInTheDialogStoresNothing) {
    shownWithStore();
    sixLearnedRows();
    selectRows({0, 1});
    bool filled = false;
    setThroughMenu([&](SetRowsDlg& set) {
        filled = true;
        set.typeBox()->setCurrentIndex(set.typeBox()->findText(QStringLiteral("呼叫")));
        set.reject();
    });
    ASSERT_TRUE(filled);
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(stored(k).type.isEmpty()) << k;
}

// The rows are stored with the window's events running, so that 取消 can be pressed. Nothing
// else starts meanwhile: an undo (menu or keys) and 设置对应关系 tried then change nothing, and
// the window takes commands again once the rows are in.
TEST_F(SetRowsWindow, WhileRowsAreStoredOnlyTheirStopTakesInput) {
    CZarvoDlg& w = shownWithStore();
    showActive();
    sixLearnedRows();
    w.grid()->setFocus();
    ASSERT_TRUE(w.grid()->hasFocus());
    RowsEdit cancelSelf;
    cancelSelf.type = QStringLiteral("取消自身");
    ASSERT_TRUE(SetSelectedRowsCommand::run(*ws, {0}, cancelSelf));  // a step to undo
    ASSERT_EQ(ws->undoStack.count(), 1);
    selectRows({5});

    int pumps = 0;
    clock.onPump = [&](qint64) {
        if (pumps++ != 0) return;
        EXPECT_FALSE(w.menuBar()->isEnabled());
        EXPECT_FALSE(w.grid()->isEnabled());
        EXPECT_FALSE(w.grid()->hasFocus());
        EXPECT_FALSE(w.control(ids::kSetButton)->isEnabled());
        EXPECT_TRUE(w.stopTransferButton()->isVisible());
        EXPECT_TRUE(w.stopTransferButton()->isEnabled());
        w.action(CZarvoDlg::CmdUndo)->trigger();
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
        qobject_cast<QPushButton*>(w.control(ids::kSetButton))->click();
    };
    EXPECT_TRUE(SetSelectedRowsCommand::run(*ws, {1, 2, 3}, cancelSelf));
    clock.onPump = nullptr;
    ASSERT_GT(pumps, 0);

    EXPECT_EQ(ws->undoStack.count(), 2);
    for (int k : {1, 2, 3, 4}) EXPECT_EQ(stored(k).type, QStringLiteral("取消自身")) << k;
    EXPECT_TRUE(stored(6).type.isEmpty());
    EXPECT_TRUE(w.menuBar()->isEnabled());
    EXPECT_TRUE(w.grid()->isEnabled());
    EXPECT_TRUE(w.grid()->hasFocus());
    EXPECT_TRUE(w.control(ids::kSetButton)->isEnabled());
    w.action(CZarvoDlg::CmdUndo)->trigger();
    EXPECT_TRUE(stored(2).type.isEmpty());
    EXPECT_EQ(stored(1).type, QStringLiteral("取消自身"));
}

// With the grid narrowed by 查找 (23 rows, 9 shown), a selection takes the shown rows only,
// whether made by a click on the first and a Shift+click on the last, or by Ctrl+A, and
// 设置所选行 changes those 9 rows and none of the hidden ones.
TEST_F(SetRowsWindow, AFilteredGridSelectsAndSetsOnlyTheRowsShown) {
    CZarvoDlg& w = shownWithStore();
    showActive();
    // The rows shown have codes with "AB" in them; the hidden ones are 取消自身 rows.
    std::vector<int> shown;
    for (int i = 1; i < 18; i += 2) shown.push_back(i);
    const auto isShown = [&](int i) {
        return std::find(shown.begin(), shown.end(), i) != shown.end();
    };
    const auto code = [&](int i) {
        return isShown(i) ? QStringLiteral("AB%1").arg(i, 3, 10, QLatin1Char('0'))
                          : QStringLiteral("1%1").arg(i, 4, 10, QLatin1Char('0'));
    };
    for (int i = 0; i < 23; ++i) {
        RelationRow r;
        r.code = code(i);
        r.key = QStringLiteral("1");
        r.fileName = QStringLiteral("大厅");
        r.type = isShown(i) ? QStringLiteral("呼叫") : QStringLiteral("取消自身");
        if (isShown(i)) r.name = QStringLiteral("K%1").arg(i);
        ASSERT_TRUE(ws->store.InsertRow(r));
    }
    ASSERT_TRUE(OpenFile(*ws, QStringLiteral("大厅")));
    const auto storedType = [&](int i) {
        return ws->store.SelectRow(code(i), QStringLiteral("1"), QStringLiteral("大厅"))->type;
    };

    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    auto* find = w.findChild<FindDlg*>();
    ASSERT_NE(find, nullptr);
    find->textEdit()->setText(QStringLiteral("ab"));
    find->filterBox()->setChecked(true);
    ASSERT_EQ(find->filter().shownRows(), 9);

    GridView* grid = w.grid();
    const auto clickRow = [grid](int row, Qt::KeyboardModifiers mods) {
        const QModelIndex index = grid->model()->index(row, 1);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, grid->visualRect(index).center());
    };
    // The selection itself holds the shown rows, not only what the window reads of it.
    const auto selectedInModel = [grid] {
        std::vector<int> rows;
        for (const QModelIndex& i : grid->selectionModel()->selectedRows()) rows.push_back(i.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    };

    clickRow(shown.front(), Qt::NoModifier);
    clickRow(shown.back(), Qt::ShiftModifier);
    EXPECT_EQ(grid->selectedRowIndexes(), shown);
    EXPECT_EQ(selectedInModel(), shown);
    bool filled = false;
    setThroughMenu([&](SetRowsDlg& set) {
        filled = true;
        EXPECT_EQ(set.okButton()->text(), QStringLiteral("设置 9 行"));
        set.typeBox()->setCurrentIndex(set.typeBox()->findText(QStringLiteral("取消其他")));
        set.okButton()->click();
    });
    ASSERT_TRUE(filled);
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ(storedType(i),
                  isShown(i) ? QStringLiteral("取消其他") : QStringLiteral("取消自身"))
            << i;

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(grid->selectedRowIndexes(), shown);
    EXPECT_EQ(selectedInModel(), shown);
    // A selected row that a narrower text hides leaves the selection.
    find->textEdit()->setText(QStringLiteral("ab01"));
    EXPECT_EQ(selectedInModel(), (std::vector<int>{11, 13, 15, 17}));
    find->textEdit()->setText(QStringLiteral("ab"));
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selectedInModel(), shown);
    filled = false;
    setThroughMenu([&](SetRowsDlg& set) {
        filled = true;
        EXPECT_EQ(set.okButton()->text(), QStringLiteral("设置 9 行"));
        set.typeBox()->setCurrentIndex(set.typeBox()->findText(QStringLiteral("呼叫")));
        set.okButton()->click();
    });
    ASSERT_TRUE(filled);
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ(storedType(i), isShown(i) ? QStringLiteral("呼叫") : QStringLiteral("取消自身"))
            << i;

    // The table's selected row, the one 设置对应关系 and 删除选中呼叫器 work on, is never a row
    // the filter hides, also when a reload selects it (the row learned or set last).
    grid->clearSelection();
    ws->table.setSelectedRow(shown[2]);
    EXPECT_EQ(ws->table.selectedRow(), shown[2]);
    EXPECT_EQ(grid->selectedRowIndexes(), (std::vector<int>{shown[2]}));
    ws->table.setSelectedRow(0);
    EXPECT_EQ(ws->table.selectedRow(), -1);
    EXPECT_TRUE(grid->selectedRowIndexes().empty());
    ws->table.setSelectedRow(shown[2]);
    find->textEdit()->setText(QStringLiteral("ab003"));  // hides the selected row
    EXPECT_EQ(ws->table.selectedRow(), -1);
}

// In English the dialog names the voice slots as the main window does and counts in the
// catalogue's plural forms.
TEST(SetRowsDialogText, EnglishUsesTheWindowsSlotNamesAndPluralForms) {
    QTemporaryDir dir;
    StartupOptions options;
    options.home = dir.filePath(QStringLiteral("home"));
    Startup startup(options, QCoreApplication::applicationDirPath(),
                    Startup::SimulatedTime::Virtual);
    MemorySettings settings;
    ASSERT_EQ(startup.installLanguage(settings, QLocale(QLocale::English, QLocale::UnitedStates)),
              Language::English);
    FakeFilePicker files;
    SetRowsDlg one(1, {}, files);
    EXPECT_EQ(one.okButton()->text(), QStringLiteral("Set 1 Row"));
    QStringList labels;
    for (const QLabel* l : one.findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains(
        QStringLiteral("1 row selected. Items you leave unchanged stay as they are in it.")))
        << labels.join('\n').toStdString();
    EXPECT_EQ(one.voiceCheck(VoiceSlots::kNotice)->text(), QStringLiteral("Tone"));
    EXPECT_EQ(one.voiceCheck(0)->text(), QStringLiteral("Voice 1"));
    EXPECT_EQ(one.voiceCheck(7)->text(), QStringLiteral("Voice 8"));
    SetRowsDlg three(3, {}, files);
    EXPECT_EQ(three.okButton()->text(), QStringLiteral("Set 3 Rows"));
}

}  // namespace
}  // namespace zarvo::test
