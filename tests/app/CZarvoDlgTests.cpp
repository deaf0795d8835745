/*
 * Drives the main window over a Workspace on fakes and compares what a user sees, such as texts,
 * enabled states, menus and grid rows, with what lands in the workspace, the settings, the
 * prompter and the log. Tests act through the real widgets or call a timer's tick method by hand,
 * so they need not wait for the timer. Order matters: a stored setting is written before the
 * window is built, the store opens after the first paint, and the answer to a popup menu is queued
 * before the call that opens it, because that call returns only when the menu has closed.
 */
#include "AppFixture.h"

#include "app/CSearchDlg.h"
#include "app/CorrespondenceModel.h"
#include "app/FindDlg.h"
#include "app/GridFilter.h"
#include "app/GridView.h"
#include "common/KeyTypes.h"
#include "common/SettingsKeys.h"
#include "model/VoiceSlots.h"
#include "operations/TableLoader.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

namespace zarvo::test {
namespace {

// Adds a scripted answer for the next popup menu and a small ready-made table to the fixture.
class MainWindow : public AppFixture {
protected:
    // What the next popup menu showed; the action whose text is choice is triggered.
    struct Popup {
        // Stays false when no popup was up at the moment the timer fired, which is how a test
        // shows that no menu opened.
        bool seen = false;
        QStringList texts;
    };
    static void answerNextPopup(const QString& choice, Popup* out) {
        // The zero timer fires inside the event loop that the open menu runs, so this has to be
        // called before the step that opens it. out is written at that later moment and must still
        // exist then.
        QTimer::singleShot(0, [choice, out] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) return;
            out->seen = true;
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                out->texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
                if (a->text() == choice) chosen = a;
            }
            // A choice the menu does not offer closes it, since a menu left open would hold the
            // test in its event loop.
            if (chosen == nullptr) {
                menu->close();
                return;
            }
            // Chosen the way a user does, so that exec() returns it.
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        });
    }
    void fillTwoCallers() {
        // Three rows for two callers: the first two share code A1B2C, the third has a code of its
        // own and marker 1. They go into the table model and not into the store.
        std::vector<GridRow> rows(3);
        rows[0].code = QStringLiteral("A1B2C");
        rows[1].code = QStringLiteral("A1B2C");
        rows[2].code = QStringLiteral("0F0F0");
        rows[2].marker = 1;
        ws->table.setRows(rows);
    }
};

// Reads the text through Qt's property system, so that labels, buttons and slots are read alike
// whatever their class. A widget without such a property yields an empty string, the same as an
// empty text.
QString textOf(QWidget* w) {
    return w->property("text").toString();
}

// Calls onPaint after each paint of a widget, while it lives.
class PaintWatch : public QObject {
public:
    // The widget must outlive the watch, because the destructor still calls into it to remove the
    // filter.
    PaintWatch(QWidget* widget, std::function<void()> onPaint)
        : m_widget(widget), m_onPaint(std::move(onPaint)) {
        widget->installEventFilter(this);
    }
    ~PaintWatch() override { m_widget->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        // The event sent below comes through this filter a second time. m_inPaint lets that inner
        // one pass to the widget; without it the filter would call itself without end.
        if (object != m_widget || event->type() != QEvent::Paint || m_inPaint) return false;
        m_inPaint = true;
        // The widget paints here first, so that the callback runs after the paint and not before
        // it. Returning true then stops the outer event, which would paint the widget again.
        QCoreApplication::sendEvent(object, event);
        m_inPaint = false;
        m_onPaint();
        return true;
    }

private:
    QWidget* m_widget;
    std::function<void()> m_onPaint;
    bool m_inPaint = false;
};

TEST_F(MainWindow, StartsWithTheTemplateTextsAndStates) {
    CZarvoDlg& w = window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lumaro1.0版"));

    struct Expected {
        int id;
        const char* text;
        bool enabled;
    };
    // The two buttons expected to be disabled need an open file, and a new workspace has none yet;
    // FileCommandsFollowTheWorkspace checks that opening one enables them.
    const Expected buttons[] = {
        {ids::kLearnButton, "获取特征码", false},
        {ids::kSetButton, "设置对应关系", false},
        {ids::kResetVoicesButton, "重置语音文件", true},
        {ids::kWriteSerialButton, "修改呼叫器", true},
        {ids::kReadSerialButton, "跳转到对应表>>", true},
        {ids::kClearLogButton, "清空测试数据", true},
    };
    for (const Expected& e : buttons) {
        SCOPED_TRACE(e.id);
        auto* b = w.controlAs<QPushButton>(e.id);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString::fromUtf8(e.text));
        EXPECT_EQ(b->isEnabled(), e.enabled);
    }
    // Nothing has been loaded into the preview yet, so there is nothing these buttons could act
    // on.
    for (int id : {ids::kPlayButton, ids::kPauseButton, ids::kForwardButton, ids::kBackwardButton,
                   ids::kStopButton}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(w.control(id)->isEnabled());
    }
    for (int id : VoiceSlots::kButtonIds) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(textOf(w.control(id)).isEmpty());
    }
    EXPECT_FALSE(w.control(ids::kTrackbar)->isEnabled());
    EXPECT_EQ(textOf(w.control(ids::kStatusText)), QStringLiteral("待命"));
    EXPECT_EQ(textOf(w.control(ids::kPresenceText)), QStringLiteral("没有找到设备"));
    // The bitmap is 167 while no host has been found and 168 once one has, as the presence tests
    // further down check.
    EXPECT_EQ(w.control(ids::kPresencePicture)->property("bitmap").toInt(), 167);
    auto* progress = w.controlAs<QProgressBar>(ids::kProgressBar);
    EXPECT_EQ(progress->minimum(), 0);
    EXPECT_EQ(progress->maximum(), 100);
    EXPECT_EQ(textOf(w.control(ids::kTestMarker)), QStringLiteral("专"));
    // The search for a host runs from the start, while the removal timer waits until
    // deviceRemoved() starts it.
    EXPECT_TRUE(w.presenceTimerActive());
    EXPECT_FALSE(w.removalTimerActive());
    EXPECT_EQ(w.height(), w.hiddenTestAreaHeight());

    // isVisible() is false for every child of a hidden window, so the checks below mean something
    // only after show().
    w.show();
    EXPECT_TRUE(w.control(ids::kTestMarker)->isVisible());
    EXPECT_FALSE(w.control(ids::kTestLog)->isVisible());
    EXPECT_FALSE(w.control(ids::kClearLogButton)->isVisible());
    // The rest of the strip lies below the window's edge.
    EXPECT_GE(w.control(ids::kWriteSerialButton)->mapTo(&w, QPoint(0, 0)).y(), w.height());
    EXPECT_GE(w.control(ids::kTestLog)->mapTo(&w, QPoint(0, 0)).y(), w.height());
}

TEST_F(MainWindow, KeyCountComboShowsTheStoredCountAndItsList) {
    // Written before the first call of window(), because the combo takes its text from the
    // settings when the window is built.
    settings.writeText(keys::kScreen, keys::kKeyNum, QStringLiteral("5"));
    auto* combo = window().controlAs<QComboBox>(ids::kKeyCount);
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->currentText(), QStringLiteral("5"));
    EXPECT_EQ(ws->keyCountText, QStringLiteral("5"));
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    EXPECT_EQ(items, (QStringList{"1", "3", "5", "7", "9"}));
}

TEST_F(MainWindow, KeyCountWithoutAStoredValueIsOne) {
    EXPECT_EQ(window().controlAs<QComboBox>(ids::kKeyCount)->currentText(), QStringLiteral("1"));
}

TEST_F(MainWindow, KeyCountIsStoredWhenTheComboLosesTheFocus) {
    showActive();
    auto* combo = dlg->controlAs<QComboBox>(ids::kKeyCount);
    combo->setFocus();
    // An editable combo passes the focus on to its line edit, so the wait looks there and not at
    // the combo itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->lineEdit()->hasFocus(); }));
    // With the old text selected, the typed 4 replaces it; otherwise the digit would be joined to
    // the 1 already there.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("4"));
    EXPECT_EQ(ws->keyCountText, QStringLiteral("4"));
    // Typing changes the workspace's copy at once, but the settings stay untouched until the focus
    // leaves the combo. Storing on every keystroke would also save half-typed numbers.
    EXPECT_FALSE(settings.values.contains(keys::kScreen + QStringLiteral("/KEYNUM")));

    dlg->control(ids::kResetVoicesButton)->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !combo->lineEdit()->hasFocus(); }));
    EXPECT_EQ(settings.values.value(keys::kScreen + QStringLiteral("/KEYNUM")).toString(),
              QStringLiteral("4"));
}

TEST_F(MainWindow, AKeyCountThatCannotBeStoredIsReported) {
    showActive();
    // Set after the window has been built and shown, so that the failure concerns the writes from
    // here on.
    settings.failWrites = true;
    auto* combo = dlg->controlAs<QComboBox>(ids::kKeyCount);
    combo->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->lineEdit()->hasFocus(); }));
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("4"));
    // Cleared before the focus moves, so that the single message counted below must come from the
    // write that moving the focus causes.
    prompter.shown.clear();
    dlg->control(ids::kResetVoicesButton)->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !combo->lineEdit()->hasFocus(); }));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, MemorySettings::kFailureMessage);
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Error);
}

TEST_F(MainWindow, EscapeDoesNotCloseTheWindow) {
    showActive();
    // A plain QDialog rejects itself on Escape. The key goes to the window, the grid and a button
    // in turn, because a child that ignores a key lets it travel up to its parents.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    QTest::keyClick(dlg->control(ids::kGrid), Qt::Key_Escape);
    QTest::keyClick(dlg->control(ids::kResetVoicesButton), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(MainWindow, CloseAndExitEndTheWindowWithoutAQuestion) {
    showActive();
    bool finished = false;
    // The signal is watched as well as the visibility, because a window that was merely hidden
    // would be invisible too without having finished.
    QObject::connect(dlg.get(), &CZarvoDlg::finished, [&] { finished = true; });
    dlg->action(CZarvoDlg::CmdExit)->trigger();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MainWindow, MenusCarryTheirItemsInOrder) {
    QMenuBar* bar = window().menuBar();
    QStringList titles;
    QList<QStringList> items;
    for (QAction* top : bar->actions()) {
        titles << top->text();
        QStringList texts;
        for (QAction* a : top->menu()->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        items << texts;
    }
    // The texts are compared with their & mnemonics and with the shortcut after the tab, so a
    // changed key label fails here as well as a changed name or order.
    EXPECT_EQ(titles, (QStringList{"文件(&F)", "编辑(&E)", "主机操作(&A)", "帮助(&H)"}));
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0],
              (QStringList{"新建\tCtrl+N", "打开\tCtrl+O", "最近打开", "-", "保存 zvc 文件\tCtrl+S",
                           "zvc 文件另存为…\tCtrl+Shift+S", "-", "导出表格…", "导入表格…",
                           "打印对照表…", "管理配置文件…", "备份全部…", "恢复全部备份…",
                           "恢复主机备份…", "打包配置文件…", "打开配置包…", "-", "退出\tCtrl+Q"}));
    EXPECT_EQ(items[1], (QStringList{"撤销\tCtrl+Z", "重做\tCtrl+Y", "-", "查找…\tCtrl+F"}));
    EXPECT_EQ(items[2], (QStringList{"系统参数设置", "上传备份数据", "下载备份数据",
                                     "检查对应关系表", "与主机比较", "初始化主机", "读取程序版本号",
                                     "升级程序", "-", "搜索频率", "搜索频率(5B)", "查看搜索结果",
                                     "-", "连续登记呼叫器…", "-", "选择主机…"}));
    EXPECT_EQ(items[3], (QStringList{"目录和索引.....", "保存通信记录…", "关于无线语音...",
                                     "语言/Language"}));
}

// 帮助 → 保存通信记录… saves what the test-data window holds, hidden or not.
TEST_F(MainWindow, SaveSupportLogWritesTheLinesOfTheTestDataWindow) {
    CZarvoDlg& w = window();
    const QStringList lines{QStringLiteral("Lumaro"), QStringLiteral("0X0483"),
                            QStringLiteral("0X1234")};
    w.controlAs<QListWidget>(ids::kTestLog)->addItems(lines);
    const QString path = home.filePath(QStringLiteral("support.txt"));
    files.saveAnswers.push_back(path);
    w.action(CZarvoDlg::CmdSaveSupportLog)->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList text = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The heading is searched for, so whatever the file holds before it does not matter here. The
    // three lines have to follow it directly and in their order in the list.
    const qsizetype at = text.indexOf(QStringLiteral("测试数据："));
    ASSERT_GE(at, 0);
    EXPECT_EQ(text.mid(at + 1, 3), lines);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("通信记录已保存：") + path);
}

TEST_F(MainWindow, MenuItemsRunTheirCommands) {
    CZarvoDlg& w = window();
    // Finds the command number behind an item by its visible text, tab and shortcut label
    // included. It looks at the items directly in the menus, not in submenus, and gives 0 when
    // none matches.
    const auto commandOf = [&w](const QString& text) {
        for (QAction* top : w.menuBar()->actions())
            for (QAction* a : top->menu()->actions())
                if (a->text() == text) return a->data().toInt();
        return 0;
    };
    EXPECT_EQ(commandOf(QStringLiteral("保存 zvc 文件\tCtrl+S")), CZarvoDlg::CmdSave);
    EXPECT_EQ(commandOf(QStringLiteral("zvc 文件另存为…\tCtrl+Shift+S")), CZarvoDlg::CmdSaveAs);
    EXPECT_EQ(commandOf(QStringLiteral("导出表格…")), CZarvoDlg::CmdExportTable);
    EXPECT_EQ(commandOf(QStringLiteral("导入表格…")), CZarvoDlg::CmdImportTable);
    EXPECT_EQ(commandOf(QStringLiteral("退出\tCtrl+Q")), CZarvoDlg::CmdExit);
    EXPECT_EQ(commandOf(QStringLiteral("搜索频率")), CZarvoDlg::CmdSearchA);
    EXPECT_EQ(commandOf(QStringLiteral("搜索频率(5B)")), CZarvoDlg::CmdSearchB);
    EXPECT_EQ(commandOf(QStringLiteral("查看搜索结果")), CZarvoDlg::CmdSearchResult);
    EXPECT_EQ(commandOf(QStringLiteral("连续登记呼叫器…")), CZarvoDlg::CmdContinuousLearn);
}

TEST_F(MainWindow, EveryShortcutAMenuShowsRunsItsCommand) {
    showActive();
    CZarvoDlg& w = *dlg;
    // The name dialogs of New and Open are answered with Cancel, the export's file dialog too.
    const auto cancelNextDialog = [&w] {
        // A dialog opened by the key blocks in an event loop of its own, where this timer fires
        // and rejects it. When the command opened no modal window, nothing happens.
        QTimer::singleShot(0, &w, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        });
    };
    // 退出 ends the window, so its keys come last.
    QList<QAction*> actions;
    for (QAction* top : w.menuBar()->actions()) actions << top->menu()->actions();
    actions.removeOne(w.action(CZarvoDlg::CmdExit));
    actions << w.action(CZarvoDlg::CmdExit);
    QStringList shown;
    for (QAction* a : actions) {
        const qsizetype tab = a->text().indexOf(QLatin1Char('\t'));
        if (tab < 0) continue;
        // The part after the tab is the label a user reads. It is parsed back into a key sequence,
        // which must equal the shortcut really set on the action.
        const QString keys = a->text().mid(tab + 1);
        shown << keys;
        EXPECT_EQ(a->shortcut(), QKeySequence(keys)) << qPrintable(a->text());
        // The name dialog of the key before may have left another window active.
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        bool ran = false;
        // Listening to the signal tells whether the keys reached the action, whatever the command
        // then does or refuses to do.
        const auto c = QObject::connect(a, &QAction::triggered, [&ran] { ran = true; });
        cancelNextDialog();
        QTest::keySequence(&w, QKeySequence(keys));
        // ran ends with this round of the loop, so the connection that refers to it has to be cut
        // before the next round.
        QObject::disconnect(c);
        QCoreApplication::processEvents();
        // 撤销 and 重做 stay off while the undo stack is empty.
        EXPECT_EQ(ran, a->isEnabled()) << qPrintable(keys);
        // The find window stays open beside the main window until closed.
        if (auto* find = w.findChild<FindDlg*>()) find->close();
    }
    EXPECT_EQ(shown, (QStringList{"Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+Shift+S", "Ctrl+Z", "Ctrl+Y",
                                  "Ctrl+F", "Ctrl+Q"}));
    // Ctrl+Q ended the window like 退出.
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindow, FindAndReplaceKeysStartNoSearch) {
    showActive();
    CZarvoDlg& w = *dlg;
    // A host must be present for this test to mean anything: without one a search is refused
    // anyway, and an idle search timer would prove nothing about the keys.
    w.presenceTick();
    ASSERT_EQ(w.hostPresent(), 1);
    for (const char* keys : {"Ctrl+F", "Ctrl+Shift+F", "Ctrl+R", "Ctrl+X"}) {
        QTest::keySequence(&w, QKeySequence(QString::fromLatin1(keys)));
        QCoreApplication::processEvents();
        EXPECT_FALSE(w.searchTimerActive()) << keys;
        EXPECT_EQ(w.searchResultWindow(), nullptr) << keys;
        EXPECT_TRUE(w.isVisible()) << keys;
    }
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MainWindow, GridHasTheKitsLook) {
    GridView* grid = window().grid();
    ASSERT_EQ(grid, window().control(ids::kGrid));
    EXPECT_FALSE(grid->verticalHeader()->isVisible());
    EXPECT_TRUE(grid->horizontalHeader()->sectionsMovable());
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid->selectionMode(), QAbstractItemView::ExtendedSelection);
    for (int c = 0; c < kGridColumnCount; ++c) EXPECT_EQ(grid->columnWidth(c), kColumnWidths[c]);
    // The lower limit moves with the font: a font height of 15 pixels asks for rows of at least
    // 18.
    EXPECT_GE(grid->verticalHeader()->defaultSectionSize(),
              qRound(grid->fontMetrics().height() * 1.2));
}

// The "编号" cell holds the marker icon and the row number; a table of 100 000 rows still
// shows its six digits, and a short table keeps the column as it was.
TEST_F(MainWindow, NumberColumnShowsSixDigitRowNumbersInFull) {
    CZarvoDlg& w = window();
    GridView* grid = w.grid();
    ws->table.setRows(std::vector<GridRow>(9));
    EXPECT_EQ(grid->columnWidth(0), kColumnWidths[0]);

    // Nothing is called on the grid between setting the rows and measuring, so the column has to
    // widen by itself when the row count grows.
    ws->table.setRows(std::vector<GridRow>(100000));
    // The number column counts from 1, so row index 99999 reads 100000, the first number with six
    // digits.
    const QString last = ws->table.cell(99999, ColNumber);
    ASSERT_EQ(last, QStringLiteral("100000"));
    const int text = grid->fontMetrics().horizontalAdvance(last);
    EXPECT_GE(grid->columnWidth(0), grid->iconSize().width() + text);
    // Six eights serve as a wide six-digit number, since 100000 itself can be narrower in a font
    // whose digits differ in width.
    EXPECT_GE(grid->columnWidth(0),
              grid->fontMetrics().horizontalAdvance(QStringLiteral("888888")) + 16);
    // The cell itself, without the grid line, holds what the delegate needs: nothing elided.
    const QModelIndex lastIndex = grid->model()->index(99999, 0);
    EXPECT_GE(grid->visualRect(lastIndex).width(), grid->sizeHintForIndex(lastIndex).width());
}

// A big file is read in steps: the grid paints the first step's rows before the rest comes,
// answers a click between two steps, refuses what needs every row until the last step (the
// command by its keys or its menu, Ctrl+A), and the row the user picked meanwhile stays.
TEST_F(MainWindow, ABigFileIsReadInStepsAndTheWindowAnswersBetweenThem) {
    CZarvoDlg& w = shownWithStore();
    constexpr int kRows = 200;
    ASSERT_TRUE(ws->store.beginTransaction());
    // The codes run from C0000 to C0199, the number padded with zeros to four digits. The row
    // order therefore shows in the code, as the check for C0199 in the last row uses.
    for (int i = 0; i < kRows; ++i)
        ASSERT_TRUE(
            ws->store.InsertLearnedKey(QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')),
                                       QStringLiteral("1"), QStringLiteral("大")));
    ASSERT_TRUE(ws->store.commit());
    ws->file.open(QStringLiteral("大"), CurrentFile::Lock::None);
    // With these values the rows arrive 60 at a time: LoadTable brings the first 60, the next step
    // makes it 120, and further steps go on to 200.
    ws->readSteps = {60, 0};

    GridView* grid = w.grid();
    std::vector<int> painted;
    {
        PaintWatch watch(grid->viewport(), [&] { painted.push_back(grid->model()->rowCount()); });
        LoadTable(*ws);
        // repaint() paints at once instead of waiting for the event loop, so the count of the
        // first step is recorded before the test asks for another step. The watch ends with this
        // block and later paints are not recorded.
        grid->viewport()->repaint();
    }
    ASSERT_TRUE(ws->readingTable());
    ASSERT_FALSE(painted.empty());
    for (int rows : painted) EXPECT_EQ(rows, 60);

    auto click = [grid](int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->gridModel().index(row, 1)).center());
    };
    click(3);
    EXPECT_EQ(ws->table.selectedRow(), 3);
    grid->selectAll();  // Ctrl+A
    // The selection stays on row 3 instead of covering the 60 rows that happen to be loaded. This
    // refusal is the first of the two messages counted below; the table check gives the second.
    EXPECT_EQ(grid->selectedRowIndexes(), std::vector<int>{3});
    w.action(CmdCheckTable)->trigger();
    ASSERT_EQ(prompter.shown.size(), 2u);
    for (const auto& shown : prompter.shown)
        EXPECT_TRUE(shown.text.contains(QStringLiteral("读取"))) << shown.text.toStdString();

    EXPECT_TRUE(RunTableReadStep(*ws));
    EXPECT_EQ(grid->model()->rowCount(), 120);
    click(4);
    EXPECT_EQ(ws->table.selectedRow(), 4);
    // Runs until a step reports that no further one follows. The row clicked at 120 rows must come
    // through these steps still selected.
    while (RunTableReadStep(*ws)) {
    }
    EXPECT_FALSE(ws->readingTable());
    EXPECT_EQ(grid->model()->rowCount(), kRows);
    EXPECT_EQ(ws->table.selectedRow(), 4);
    EXPECT_EQ(ws->table.cell(kRows - 1, ColCode), QStringLiteral("C0199"));
    grid->selectAll();
    EXPECT_EQ(grid->selectedRowIndexes().size(), size_t(kRows));
    // Still the two messages from before: with all 200 rows there, selectAll went through without
    // a refusal.
    EXPECT_EQ(prompter.shown.size(), 2u);
}

// With 只显示匹配的行 on, each step's rows are matched as they arrive, and the rows of the steps
// before keep what the filter made of them.
TEST_F(MainWindow, RowsReadInStepsUnderTheFilterAreFilteredAsTheyArrive) {
    CZarvoDlg& w = shownWithStore();
    ASSERT_TRUE(ws->store.beginTransaction());
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(
            ws->store.InsertLearnedKey(QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')),
                                       QStringLiteral("1"), QStringLiteral("大")));
    ASSERT_TRUE(ws->store.commit());
    auto* find = new FindDlg(*ws, *w.grid(), &w);
    find->show();
    // The text is in lower case while the stored codes begin with a capital C, so the match has to
    // ignore case.
    find->textEdit()->setText(QStringLiteral("c01"));  // C0100 to C0199
    // The filter is switched on before the file is opened and read, so rows can be hidden only by
    // matching them as they come in.
    find->filterBox()->setChecked(true);
    ws->file.open(QStringLiteral("大"), CurrentFile::Lock::None);
    ws->readSteps = {60, 0};

    GridView* grid = w.grid();
    // True when exactly the rows first to last are shown. A row breaks this when being hidden and
    // lying in the range are both true or both false, which is what the comparison tests.
    const auto shownAre = [&](int first, int last) {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->isRowHidden(r) == (r >= first && r <= last)) return false;
        return true;
    };
    LoadTable(*ws);
    ASSERT_TRUE(ws->readingTable());
    EXPECT_EQ(grid->model()->rowCount(), 60);
    // Rows 0 to 59 hold C0000 to C0059, and none of these codes contains c01.
    EXPECT_EQ(find->filter().shownRows(), 0);
    ASSERT_TRUE(RunTableReadStep(*ws));  // rows 60 to 119
    // 120 rows are there now. C0100 is row 100, so rows 100 to 119 show, while the 60 rows of the
    // first step must have stayed hidden.
    EXPECT_TRUE(shownAre(100, 119));
    while (RunTableReadStep(*ws)) {
    }
    EXPECT_EQ(grid->model()->rowCount(), 200);
    EXPECT_TRUE(shownAre(100, 199));
    EXPECT_EQ(find->filter().shownRows(), 100);
    // The find window's count followed the rows.
    EXPECT_EQ(find->statusLabel()->text(), QStringLiteral("显示 100 / 200 行"));
}

TEST_F(MainWindow, SelectionFollowsTheModelBothWays) {
    CZarvoDlg& w = window();
    std::vector<GridRow> rows(5);
    for (int i = 0; i < 5; ++i) rows[i].code = QStringLiteral("A000%1").arg(i);
    ws->table.setRows(rows);
    ws->table.setSelectedRow(3);
    EXPECT_EQ(w.grid()->firstSelectedRow(), 3);
    w.grid()->selectRow(1);
    EXPECT_EQ(ws->table.selectedRow(), 1);
    // -1 stands for no selection on both sides, so clearing it in the model has to empty the
    // grid's selection too.
    ws->table.setSelectedRow(-1);
    EXPECT_EQ(w.grid()->firstSelectedRow(), -1);
}

TEST_F(MainWindow, SlotButtonsMirrorTheVoiceSlots) {
    CZarvoDlg& w = window();
    ws->voiceSlots.setCaption(VoiceSlots::kNotice, QStringLiteral("/music/ding.mp3"));
    // Slots count from 0 while the names of the controls count from 1, so slot 2 belongs to
    // kVoice3Slot.
    ws->voiceSlots.setCaption(2, QStringLiteral("/music/three.mp3"));
    EXPECT_EQ(textOf(w.control(ids::kNoticeSlot)), QStringLiteral("/music/ding.mp3"));
    EXPECT_EQ(textOf(w.control(ids::kVoice3Slot)), QStringLiteral("/music/three.mp3"));
    w.controlAs<QPushButton>(ids::kResetVoicesButton)->click();
    EXPECT_TRUE(textOf(w.control(ids::kNoticeSlot)).isEmpty());
    EXPECT_TRUE(textOf(w.control(ids::kVoice3Slot)).isEmpty());
}

TEST_F(MainWindow, ClickOnAFilledSlotLoadsItIntoThePreview) {
    CZarvoDlg& w = window();
    ws->voiceSlots.setCaption(0, QStringLiteral("/music/one.mp3"));
    QTest::mousePress(w.control(ids::kVoice1Slot), Qt::LeftButton);
    // Press and release both go straight to the slot, making up one full click; the preview is
    // checked after the release.
    QTest::mouseRelease(w.control(ids::kVoice1Slot), Qt::LeftButton);
    EXPECT_EQ(ws->preview.currentFile(), QStringLiteral("/music/one.mp3"));
    EXPECT_TRUE(w.control(ids::kPlayButton)->isEnabled());
    EXPECT_EQ(textOf(w.control(ids::kStatusText)), QStringLiteral("/music/one.mp3"));
}

TEST_F(MainWindow, DoubleClickOnASlotAsksForAFile) {
    CZarvoDlg& w = window();
    // The fake picker hands this out as the chosen file, so it has to be in place before the
    // double click asks for one.
    files.openAnswers.push_back(QStringLiteral("/music/new.mp3"));
    QTest::mouseDClick(w.control(ids::kVoice5Slot), Qt::LeftButton);
    EXPECT_EQ(files.filters, QStringList{QStringLiteral("语音文件(*.mp3)")});
    EXPECT_EQ(ws->voiceSlots.caption(4), QStringLiteral("/music/new.mp3"));
    EXPECT_EQ(textOf(w.control(ids::kVoice5Slot)), QStringLiteral("/music/new.mp3"));
}

TEST_F(MainWindow, FileCommandsFollowTheWorkspace) {
    CZarvoDlg& w = window();
    EXPECT_FALSE(w.control(ids::kLearnButton)->isEnabled());
    EXPECT_FALSE(w.control(ids::kSetButton)->isEnabled());
    // The buttons and the title have to follow from this call alone: the test tells the window
    // nothing about the opened file.
    ws->file.open(QStringLiteral("大厅"));
    EXPECT_TRUE(w.control(ids::kLearnButton)->isEnabled());
    EXPECT_TRUE(w.control(ids::kSetButton)->isEnabled());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("[大厅] - Lumaro1.0版"));
    ws->setProgress(42);
    EXPECT_EQ(w.controlAs<QProgressBar>(ids::kProgressBar)->value(), 42);
}

TEST_F(MainWindow, GridMenuOffersTheRowCommandsForASelectedRow) {
    CZarvoDlg& w = shownWithStore();
    fillTwoCallers();
    ws->file.open(QStringLiteral("大厅"), CurrentFile::Lock::None);
    ws->table.setSelectedRow(1);
    Popup popup;
    answerNextPopup(QStringLiteral("删除全部呼叫器"), &popup);
    // Emitting the signal stands in for a right click on the grid. The call returns after the menu
    // has closed and the command has run, so popup and the prompter can be read right away.
    Q_EMIT w.grid()->rightClicked(QPoint(200, 200));
    ASSERT_TRUE(popup.seen);
    EXPECT_EQ(popup.texts,
              (QStringList{"删除选中呼叫器", "删除全部呼叫器", "设置所选行…", "-", "取消"}));
    // Deleting everything asks one question first. The prompter's answer lets it go ahead, as the
    // empty table below shows.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("确定要删除所有特征码?"));
    EXPECT_EQ(ws->table.rows(), 0);
}

TEST_F(MainWindow, GridMenuCancelChangesNothing) {
    CZarvoDlg& w = window();
    fillTwoCallers();
    ws->table.setSelectedRow(0);
    Popup popup;
    answerNextPopup(QStringLiteral("取消"), &popup);
    Q_EMIT w.grid()->rightClicked(QPoint(200, 200));
    ASSERT_TRUE(popup.seen);
    // Cancelling must not even reach the question that a deletion asks.
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(ws->table.rows(), 3);
}

TEST_F(MainWindow, GridMenuNeedsASelectedRow) {
    CZarvoDlg& w = window();
    fillTwoCallers();
    ws->table.setSelectedRow(-1);
    Popup popup;
    answerNextPopup(QString(), &popup);
    Q_EMIT w.grid()->rightClicked(QPoint(200, 200));
    // With no menu open, the emit returned without running an event loop, so the queued timer is
    // still waiting. Processing events lets it fire and find no popup.
    QCoreApplication::processEvents();
    EXPECT_FALSE(popup.seen);
}

TEST_F(MainWindow, SlotMenuDeletesTheMp3OfThatSlot) {
    CZarvoDlg& w = window();
    ws->voiceSlots.setCaption(3, QStringLiteral("/music/four.mp3"));
    // The neighbouring slot is filled as well, so that clearing the wrong slot, or every slot,
    // would be noticed.
    ws->voiceSlots.setCaption(4, QStringLiteral("/music/five.mp3"));
    Popup popup;
    answerNextPopup(QStringLiteral("删除mp3"), &popup);
    // The menu opens on the press itself, so no release is sent, and popup is filled when this
    // call returns.
    QTest::mousePress(w.control(ids::kVoice4Slot), Qt::RightButton);
    ASSERT_TRUE(popup.seen);
    EXPECT_EQ(popup.texts, (QStringList{"删除mp3", "取消"}));
    EXPECT_TRUE(ws->voiceSlots.caption(3).isEmpty());
    EXPECT_EQ(ws->voiceSlots.caption(4), QStringLiteral("/music/five.mp3"));
    EXPECT_TRUE(textOf(w.control(ids::kVoice4Slot)).isEmpty());
}

TEST_F(MainWindow, PreviewButtonsDriveThePlayerAndShowItsState) {
    CZarvoDlg& w = window();
    w.show();
    // The fake's length comes back as the maximum of the trackbar, so its positions count in the
    // same unit as the player's length.
    audio.length = 10000;
    ws->voiceSlots.setCaption(VoiceSlots::kNotice, QStringLiteral("/music/ding.mp3"));
    QTest::mousePress(w.control(ids::kNoticeSlot), Qt::LeftButton);
    QTest::mouseRelease(w.control(ids::kNoticeSlot), Qt::LeftButton);
    w.controlAs<QPushButton>(ids::kPlayButton)->click();
    EXPECT_TRUE(audio.calls.contains(QStringLiteral("open:/music/ding.mp3")));
    EXPECT_FALSE(w.control(ids::kPlayButton)->isEnabled());
    for (int id : {ids::kPauseButton, ids::kStopButton, ids::kForwardButton, ids::kBackwardButton})
        EXPECT_TRUE(w.control(id)->isEnabled()) << id;
    auto* trackbar = w.controlAs<QSlider>(ids::kTrackbar);
    EXPECT_TRUE(trackbar->isEnabled());
    EXPECT_EQ(trackbar->maximum(), 10000);
    EXPECT_TRUE(textOf(w.control(ids::kStatusText)).startsWith(QStringLiteral("播放")));

    w.controlAs<QPushButton>(ids::kPauseButton)->click();
    EXPECT_EQ(textOf(w.control(ids::kStatusText)), QStringLiteral("暂停"));
    EXPECT_TRUE(w.control(ids::kPlayButton)->isEnabled());
    // click() does nothing on a disabled button, so arriving at 停止 also shows that the stop button
    // stayed enabled during the pause.
    w.controlAs<QPushButton>(ids::kStopButton)->click();
    EXPECT_EQ(textOf(w.control(ids::kStatusText)), QStringLiteral("停止"));
    EXPECT_FALSE(w.control(ids::kStopButton)->isEnabled());
}

TEST_F(MainWindow, PreviewStatusNamesWhyThePlayerCannotPlay) {
    CZarvoDlg& w = window();
    w.show();
    const QString why = QStringLiteral("无法加载声音模块，不能试听: libzarvo_audio.so is missing");
    // Opening is still tried and then fails. The reason given by the player has to reach the
    // status text word for word.
    audio.openSucceeds = false;
    audio.unavailableReason = why;
    ws->voiceSlots.setCaption(VoiceSlots::kNotice, QStringLiteral("/music/ding.mp3"));
    QTest::mousePress(w.control(1037), Qt::LeftButton);
    QTest::mouseRelease(w.control(1037), Qt::LeftButton);
    w.controlAs<QPushButton>(1006)->click();
    EXPECT_TRUE(audio.calls.contains(QStringLiteral("open:/music/ding.mp3")));
    EXPECT_EQ(textOf(w.control(1005)), why);
}

TEST_F(MainWindow, TrackbarReleaseSeeksToThePointer) {
    CZarvoDlg& w = window();
    w.show();
    audio.length = 10000;
    ws->voiceSlots.setCaption(0, QStringLiteral("/music/one.mp3"));
    ws->preview.LoadSlotIntoPreview(0);
    ws->preview.play();
    auto* trackbar = w.controlAs<QSlider>(ids::kTrackbar);
    ASSERT_TRUE(trackbar->isEnabled());
    // Cleared after play(), so that the calls made by starting playback cannot be taken for the
    // seek.
    audio.calls.clear();
    const QPoint middle(trackbar->width() / 2, trackbar->height() / 2);
    QTest::mousePress(trackbar, Qt::LeftButton, {}, middle);
    QTest::mouseRelease(trackbar, Qt::LeftButton, {}, middle);
    QCoreApplication::processEvents();
    // The pointer's share of the width is applied to the length: x = 100 on a trackbar 200 wide
    // gives 10000 * 100 / 200 = 5000. Multiplying first, in 64 bits, leaves one rounding down at
    // the end.
    const qint64 expected = 10000LL * middle.x() / trackbar->width();
    EXPECT_TRUE(audio.calls.contains(QStringLiteral("playFrom:%1").arg(expected)))
        << audio.calls.join(QLatin1Char(' ')).toStdString();
}

TEST_F(MainWindow, FrequencySearchShowsTheHostsChannel) {
    CZarvoDlg& w = window();
    w.show();
    // Finds the emulated host first, because a frequency search without one is refused and starts
    // no timer.
    w.presenceTick();
    w.action(CZarvoDlg::CmdSearchA)->trigger();
    EXPECT_TRUE(w.searchTimerActive());
    // Does by hand what the search timer would do later. A single tick has to fetch the result
    // from the emulated host, stop the timer and open the result window.
    w.searchTick();
    EXPECT_FALSE(w.searchTimerActive());
    ASSERT_NE(w.searchResultWindow(), nullptr);
    EXPECT_TRUE(w.searchResultWindow()->isVisible());
    EXPECT_EQ(w.searchResultWindow()->text(ids::kFrequencyField), QStringLiteral("409.7500"));
    EXPECT_EQ(w.searchResultWindow()->text(ids::kCdc1Field), QStringLiteral("D023N"));
    EXPECT_EQ(w.searchResultWindow()->text(ids::kCdc2Field), QStringLiteral("D023I"));
    EXPECT_EQ(w.searchResultWindow()->text(ids::kCtc1Field), QStringLiteral("67.0"));
    // Command 32835 opens it again with the stored result.
    w.action(CZarvoDlg::CmdSearchResult)->trigger();
    EXPECT_EQ(w.searchResultWindow()->text(ids::kFrequencyField), QStringLiteral("409.7500"));
}

TEST_F(MainWindow, FrequencySearchWithoutAHostSaysSoAndArmsNothing) {
    // Unplugged before the window is built, so that no search for the host can have found it
    // already.
    host.unplug();
    CZarvoDlg& w = window();
    w.action(CZarvoDlg::CmdSearchB)->trigger();
    EXPECT_FALSE(w.searchTimerActive());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("设备未连接，请连接设备！"));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("失败1"));
}

// Opening the store derives the database key, the costliest step of a start: it waits until
// the window has been painted once.
TEST_F(MainWindow, StoreOpensAfterTheFirstPaint) {
    CZarvoDlg& w = window();
    // Running events is not enough to open the store: the window exists but has not been shown, so
    // it has not been painted.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ws->store.isOpen());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(QTest::qWaitFor([this] { return ws->store.isOpen(); }));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MainWindow, LearnButtonAddsTheCallersKeys) {
    CZarvoDlg& w = shownWithStore();
    w.presenceTick();
    ASSERT_TRUE(ws->store.isOpen());
    ws->file.open(QStringLiteral("大厅"));
    settings.writeText(keys::kScreen, keys::kKeyNum, QStringLiteral("3"));
    w.controlAs<QComboBox>(ids::kKeyCount)->setEditText(QStringLiteral("3"));
    // The key press is queued before the click, because learning takes it from the host during the
    // click; the rows are checked directly afterwards.
    ASSERT_TRUE(host.queueKeyPress(QStringLiteral("A1B2C1")));
    w.controlAs<QPushButton>(ids::kLearnButton)->click();
    // One press yields as many rows as the key count, here 3. Of the pressed A1B2C1 the first five
    // characters become the code, and the third row carries key 3 although that key was never
    // pressed.
    ASSERT_EQ(ws->table.rows(), 3);
    EXPECT_EQ(ws->table.cell(0, ColCode), QStringLiteral("A1B2C"));
    EXPECT_EQ(ws->table.cell(2, ColKey), QStringLiteral("3"));
}

TEST_F(MainWindow, ClickOnACallRowShowsItsStoredVoices) {
    CZarvoDlg& w = shownWithStore();
    ASSERT_TRUE(ws->store.isOpen());
    RelationRow call;
    call.code = QStringLiteral("A1B2C");
    call.key = QStringLiteral("1");
    call.type = kTypeCall;
    call.noticeVoice = QStringLiteral("/music/ding.mp3");
    call.voices[1] = QStringLiteral("/music/two.mp3");
    call.fileName = QStringLiteral("大厅");
    // A copy with the voices left in, so the second row has stored voices as well. Since its type
    // is kTypeCancelOthers and not kTypeCall, a click on it has to leave the slots empty all the
    // same.
    RelationRow other = call;
    other.key = QStringLiteral("2");
    other.type = kTypeCancelOthers;
    ASSERT_TRUE(ws->store.InsertRow(call));
    ASSERT_TRUE(ws->store.InsertRow(other));
    ws->file.open(QStringLiteral("大厅"), CurrentFile::Lock::None);
    LoadTable(*ws);
    ASSERT_EQ(ws->table.rows(), 2);

    GridView* grid = w.grid();
    // visualRect() gives viewport coordinates, which is why the click below is sent to the
    // viewport and not to the grid.
    const QPoint row0 = grid->visualRect(grid->gridModel().index(0, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row0);
    EXPECT_EQ(ws->table.selectedRow(), 0);
    EXPECT_EQ(textOf(w.control(ids::kNoticeSlot)), QStringLiteral("/music/ding.mp3"));
    EXPECT_EQ(textOf(w.control(ids::kVoice2Slot)), QStringLiteral("/music/two.mp3"));

    const QPoint row1 = grid->visualRect(grid->gridModel().index(1, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row1);
    EXPECT_EQ(ws->table.selectedRow(), 1);
    // The click on the first row had filled these slots, so the second click has to clear them and
    // not just leave them alone.
    EXPECT_TRUE(textOf(w.control(ids::kNoticeSlot)).isEmpty());
    EXPECT_TRUE(textOf(w.control(ids::kVoice2Slot)).isEmpty());
}

TEST_F(MainWindow, HelpWithoutTheDocumentSaysSo) {
    CZarvoDlg::Attachments noHelp;
    noHelp.helpFolder = home.filePath(QStringLiteral("no-help-here"));
    // Puts a window with its own help folder into dlg. window() then finds it there and does not
    // build one with the default attachments.
    dlg = std::make_unique<CZarvoDlg>(*ws, noHelp);
    window().action(CZarvoDlg::CmdHelp)->trigger();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("无法打开帮助文档！"));
    EXPECT_EQ(prompter.shown[0].title, kAppTitle);
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::None);
}

// -- Presence display ---------------------------------------------------------------------

TEST_F(MainWindow, PresenceTickFindsTheHostAndStopsSearching) {
    CZarvoDlg& w = window();
    w.presenceTick();
    EXPECT_EQ(textOf(w.control(ids::kPresenceText)), QStringLiteral("设备已连接"));
    EXPECT_EQ(w.control(ids::kPresencePicture)->property("bitmap").toInt(), 168);
    EXPECT_EQ(w.hostPresent(), 1);
    // Once the host is found the search timer stops; a later removal starts it again.
    EXPECT_FALSE(w.presenceTimerActive());
    EXPECT_EQ(ws->link.HostConnected(), 1);
    EXPECT_FALSE(log.lines.isEmpty());
}

TEST_F(MainWindow, PresenceTickWithoutAHostKeepsSearching) {
    host.unplug();
    // A foreign device stays connected, so each search has something to examine and turn down
    // instead of an empty list.
    host.setExtraDevices({EmulatedHost::foreignDevice(0)});
    CZarvoDlg& w = window();
    w.presenceTick();
    w.presenceTick();
    EXPECT_EQ(textOf(w.control(ids::kPresenceText)), QStringLiteral("没有找到设备"));
    EXPECT_EQ(w.control(ids::kPresencePicture)->property("bitmap").toInt(), 167);
    EXPECT_EQ(w.hostPresent(), 0);
    EXPECT_TRUE(w.presenceTimerActive());
    // Five lines for the device examined and the closing line, at every search.
    EXPECT_EQ(log.lines.count(QStringLiteral("列举HID设备完毕！\r\n")), 2);
    EXPECT_EQ(log.lines.size(), 12);
}

TEST_F(MainWindow, RemovalShowsDisconnectedOneTickLaterAndSearchesAgain) {
    CZarvoDlg& w = window();
    w.presenceTick();
    ASSERT_EQ(w.hostPresent(), 1);

    host.unplug();
    w.deviceRemoved();
    EXPECT_EQ(w.hostPresent(), 0);
    EXPECT_TRUE(w.removalTimerActive());
    // deviceRemoved() clears the presence flag at once and starts the removal timer, but the text
    // on screen stays as it was until that timer ticks.
    EXPECT_EQ(textOf(w.control(ids::kPresenceText)), QStringLiteral("设备已连接"));

    // This tick shows the loss, drops the link and starts the search again, and the removal timer
    // stops because its work is done.
    w.removalTick();
    EXPECT_EQ(textOf(w.control(ids::kPresenceText)), QStringLiteral("设备已断开"));
    EXPECT_EQ(ws->link.HostConnected(), 0);
    EXPECT_TRUE(w.presenceTimerActive());
    EXPECT_FALSE(w.removalTimerActive());
    // The picture changes with the next search.
    EXPECT_EQ(w.control(ids::kPresencePicture)->property("bitmap").toInt(), 168);
    w.presenceTick();
    EXPECT_EQ(w.control(ids::kPresencePicture)->property("bitmap").toInt(), 167);

    // The same window has to find the host a second time, with text and picture both back to the
    // connected state.
    host.plug();
    w.presenceTick();
    EXPECT_EQ(textOf(w.control(ids::kPresenceText)), QStringLiteral("设备已连接"));
    EXPECT_EQ(w.control(ids::kPresencePicture)->property("bitmap").toInt(), 168);
}

TEST_F(MainWindow, RemovalOfAnotherDeviceIsUndoneByTheNextSearch) {
    CZarvoDlg& w = window();
    w.presenceTick();
    w.deviceRemoved();  // a mouse, say: the host stays
    // The tick does not look whether the host is really gone: the removal of some other device is
    // shown as a disconnect too, until the next search puts it right.
    w.removalTick();
    EXPECT_EQ(textOf(w.control(ids::kPresenceText)), QStringLiteral("设备已断开"));
    w.presenceTick();
    EXPECT_EQ(textOf(w.control(ids::kPresenceText)), QStringLiteral("设备已连接"));
    EXPECT_EQ(w.hostPresent(), 1);
}

TEST_F(MainWindow, RemovalTickWhileTheHostIsBackDoesNothing) {
    CZarvoDlg& w = window();
    w.presenceTick();
    w.deviceRemoved();
    w.presenceTick();  // host found again before timer 10
    // presenceTick only runs while timer 5 runs; here it found the host at once.
    EXPECT_EQ(w.hostPresent(), 1);
    w.removalTick();
    EXPECT_EQ(textOf(w.control(ids::kPresenceText)), QStringLiteral("设备已连接"));
    // The timer keeps running here, in contrast to
    // RemovalShowsDisconnectedOneTickLaterAndSearchesAgain, where the tick finds the host absent
    // and stops it.
    EXPECT_TRUE(w.removalTimerActive());
}

}  // namespace
}  // namespace zarvo::test

namespace zarvo::test {
namespace {

// Each menu item is the command its number names: two commands on one number would leave one
// of them unreachable by that number.
TEST_F(MainWindow, EveryMenuItemHasANumberOfItsOwn) {
    CZarvoDlg& w = window();
    int items = 0;
    for (QAction* top : w.menuBar()->actions()) {
        ASSERT_NE(top->menu(), nullptr);
        QList<QAction*> actions = top->menu()->actions();
        // A work list takes the place of recursion: the items of a submenu are appended and
        // examined in their turn, however deep the menus go.
        while (!actions.isEmpty()) {
            QAction* a = actions.takeFirst();
            if (a->isSeparator()) continue;
            if (a->menu() != nullptr) {  // a submenu: its items are the commands
                actions << a->menu()->actions();
                continue;
            }
            ++items;
            // Looks the number up and expects the very same item back. If two items shared a
            // number, the lookup could return just one of them and the comparison would fail for
            // the other.
            EXPECT_EQ(w.action(a->data().toInt()), a) << a->text().toStdString();
        }
    }
    // Guards against a loop that met no items and therefore compared nothing.
    EXPECT_GT(items, 10);
}

}  // namespace
}  // namespace zarvo::test
