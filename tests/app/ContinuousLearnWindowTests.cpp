#include "AppFixture.h"

#include "app/ContinuousLearnDlg.h"
#include "app/SimHostPanel.h"
#include "common/KeyTypes.h"
#include "operations/TableLoader.h"
#include "simhost/SharedHostFile.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace zarvo::test {
namespace {

class ContinuousLearnWindow : public AppFixture {
protected:
    // The window as the menu item opens it, over the open file 大厅.
    ContinuousLearnDlg* openFromMenu() {
        CZarvoDlg& w = shownWithStore();
        EXPECT_TRUE(ws->file.open(QStringLiteral("大厅")));
        LoadTable(*ws);
        w.action(CZarvoDlg::CmdContinuousLearn)->trigger();
        auto* learn = w.findChild<ContinuousLearnDlg*>();
        EXPECT_NE(learn, nullptr);
        if (learn != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(learn));
        }
        return learn;
    }

    static QStringList lines(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
};

TEST_F(ContinuousLearnWindow, ListsEachPressAndStopsOnEscapeOrTheStopButton) {
    ContinuousLearnDlg* learn = openFromMenu();
    ASSERT_NE(learn, nullptr);
    // However the test goes, the run ends after ten minutes of host time.
    clock.onSleep = [learn](qint64 now) {
        if (now > 600000) learn->stop();
    };

    struct Case {
        const char* how;
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"Escape", [learn] { QTest::keyClick(learn, Qt::Key_Escape); }},
        {"停止", [learn] { learn->stopButton()->click(); }},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const QString a = round == 0 ? QStringLiteral("0A3F71") : QStringLiteral("0D0001");
        const QString b = round == 0 ? QStringLiteral("0B0001") : QStringLiteral("0E0001");
        const QString prefix = round == 0 ? QStringLiteral("1") : QStringLiteral("2");
        ++round;
        for (const QString& code : {a, b, a}) ASSERT_TRUE(host.queueKeyPress(code));
        learn->keyCountBox()->setEditText(QStringLiteral("2"));
        learn->namesEdit()->setText(prefix + QStringLiteral("01"));
        // The third line (the second press of the first caller) is the user's cue to stop.
        const auto cue = QObject::connect(learn->list()->model(), &QAbstractItemModel::rowsInserted,
                                          learn, [learn, &c] {
                                              EXPECT_TRUE(learn->running());
                                              EXPECT_TRUE(learn->stopButton()->isEnabled());
                                              if (learn->list()->count() == 3) c.stop();
                                          });
        const int rowsBefore = ws->table.rows();
        const qint64 before = clock.nowMs();
        learn->startButton()->click();
        QObject::disconnect(cue);

        // The run ended at the stop, without waiting for another press.
        EXPECT_LT(clock.nowMs() - before, EmulatedHost::kDefaultLearnWaitMs);
        EXPECT_FALSE(learn->running());
        EXPECT_TRUE(learn->isVisible()) << "a stop does not close the window";
        const QString codeA = a.left(5), codeB = b.left(5);
        EXPECT_EQ(
            lines(learn->list()),
            (QStringList{
                QStringLiteral("呼叫器 %1  已登记键值 1 2；名称 %2").arg(codeA, prefix + "01"),
                QStringLiteral("呼叫器 %1  已登记键值 1 2；名称 %2").arg(codeB, prefix + "02"),
                QStringLiteral("呼叫器 %1  键值 1 2：此呼叫器键值号已登记！").arg(codeA)}));
        EXPECT_EQ(learn->countLabel()->text(), QStringLiteral("已登记 2 个呼叫器"));
        EXPECT_EQ(ws->table.rows(), rowsBefore + 4);
        EXPECT_TRUE(learn->startButton()->isEnabled());
        EXPECT_FALSE(learn->stopButton()->isEnabled());
        EXPECT_TRUE(prompter.shown.empty()) << prompter.texts().join('\n').toStdString();
    }
    // Stored as 设置对应关系 stores them: each first key a named call row.
    EXPECT_EQ(ws->table.cell(0, ColType), kTypeCall);
    EXPECT_EQ(ws->table.cell(0, ColName), QStringLiteral(" 101"));

    // Out of a run, Escape closes the window.
    QTest::keyClick(learn, Qt::Key_Escape);
    EXPECT_FALSE(learn->isVisible());
}

TEST_F(ContinuousLearnWindow, ANameTooLongEndsTheRunInTheList) {
    ContinuousLearnDlg* learn = openFromMenu();
    ASSERT_NE(learn, nullptr);
    ASSERT_TRUE(host.queueKeyPress(QStringLiteral("0A3F71")));
    learn->keyCountBox()->setEditText(QStringLiteral("1"));
    learn->namesEdit()->setText(QStringLiteral("床99"));  // 床100 is five bytes
    learn->startButton()->click();
    EXPECT_FALSE(learn->running());
    ASSERT_EQ(learn->list()->count(), 2);
    EXPECT_EQ(learn->list()->item(0)->text(),
              QStringLiteral("呼叫器 0A3F7  已登记键值 1；名称 床99"));
    EXPECT_TRUE(learn->list()->item(1)->text().contains(QStringLiteral("床100")));
    EXPECT_EQ(learn->countLabel()->text(), QStringLiteral("已登记 1 个呼叫器"));
    EXPECT_TRUE(prompter.shown.empty());
}

// The callers of a run are pressed on the simulated host's panel, a window of its own: the
// run's window leaves it usable, as a single learn does.
TEST_F(ContinuousLearnWindow, ThePanelTakesKeysWhileARunWaits) {
    ContinuousLearnDlg* learn = openFromMenu();
    ASSERT_NE(learn, nullptr);
    SharedHostFile file(host, home.filePath(QStringLiteral("host.json")));
    SimHostPanel panel(*ws, host, file, audio);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto* code = panel.findChild<QComboBox*>(QStringLiteral("featureCode"));
    ASSERT_NE(code, nullptr);

    learn->keyCountBox()->setEditText(QStringLiteral("1"));
    int presses = 0;
    clock.onSleep = [&](qint64 now) {
        if (now > 600000) learn->stop();
        panel.refresh();  // the panel's timer, on the test's time
        QCoreApplication::processEvents();
        // The panel takes the keyboard into 特征码 when the learn waits.
        if (presses > 0 || !host.learnWaiting() || !code->hasFocus()) return;
        ++presses;
        code->setEditText(QStringLiteral("0A3F7C"));
        // Enter as the window system delivers it, where a modal window can block it.
        QTest::keyClick(panel.windowHandle(), Qt::Key_Return);
    };
    const auto stopAfterOne =
        QObject::connect(learn->list()->model(), &QAbstractItemModel::rowsInserted, learn,
                         [learn] { learn->stop(); });
    learn->startButton()->click();
    QObject::disconnect(stopAfterOne);
    clock.onSleep = nullptr;

    EXPECT_EQ(presses, 1);
    EXPECT_EQ(lines(learn->list()), QStringList{QStringLiteral("呼叫器 0A3F7  已登记键值 C")});
    EXPECT_LT(clock.nowMs(), 600000);
    ASSERT_EQ(ws->table.rows(), 1);
    EXPECT_EQ(ws->table.cell(0, ColKey), QStringLiteral("C"));
    EXPECT_TRUE(panel.calls().calls().isEmpty());  // learned, not a call
}

}  // namespace
}  // namespace zarvo::test
