#include "AppFixture.h"
#include "support/Mp3Bytes.h"

#include "app/SimHostPanel.h"
#include "common/KeyTypes.h"
#include "model/CorrespondenceTable.h"
#include "operations/ConfigFiles.h"
#include "operations/CorrespondenceSetter.h"
#include "operations/DownloadedVoices.h"
#include "operations/TableDownload.h"
#include "simhost/HostStateFile.h"
#include "simhost/SharedHostFile.h"
#include "support/Files.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace zarvo::test {
namespace {

class SimHostPanelFlow : public AppFixture {
protected:
    QString mp3(const QString& name, int size) {
        return writeAll(home.filePath(name), mp3WithTail(QByteArray(size - 255, 'm')));
    }
};

// Learn from the panel, set, download, then call and cancel on the panel, on virtual time.
TEST_F(SimHostPanelFlow, APanelPressIsLearnedThenCallsShowsPlaysAndACancelClearsIt) {
    showActive();
    CZarvoDlg& w = shownWithStore();  // the window opens its store after its first paint
    w.presenceTick();
    ASSERT_TRUE(NewFile(*ws, QStringLiteral("大厅")));
    SharedHostFile file(host, home.filePath(QStringLiteral("host.json")));
    SimHostPanel panel(*ws, host, file, audio);
    FollowDownloadedVoices(*ws, host, &file);
    auto* code = panel.findChild<QComboBox*>(QStringLiteral("featureCode"));
    ASSERT_NE(code, nullptr);

    // 获取特征码 waits; the user types the code on the panel and presses Enter.
    w.controlAs<QComboBox>(ids::kKeyCount)->setEditText(QStringLiteral("2"));
    int typed = 0;
    clock.onSleep = [&](qint64) {
        if (typed > 0 || !host.learnWaiting()) return;
        ++typed;
        code->setEditText(QStringLiteral("0A3F71"));
        QTest::keyClick(code, Qt::Key_Return);  // the combo box has the focus, as for a user
    };
    w.controlAs<QPushButton>(ids::kLearnButton)->click();
    clock.onSleep = nullptr;
    EXPECT_EQ(typed, 1);
    ASSERT_EQ(ws->table.rows(), 2);
    EXPECT_EQ(ws->table.cell(0, ColCode), QStringLiteral("0A3F7"));
    EXPECT_LT(clock.nowMs(), EmulatedHost::kDefaultLearnWaitMs);
    EXPECT_TRUE(panel.calls().calls().isEmpty());  // learned, not a call
    EXPECT_TRUE(host.pendingKeyPresses().isEmpty()) << host.pendingKeyPresses().size();

    // Key 1 calls with a blinking text and a voice, key 2 cancels; then download.
    ws->table.setType(0, kTypeCall);
    QString message;
    ASSERT_TRUE(ws->table.setName(0, QStringLiteral("A01x"), &message)) << message.toStdString();
    ws->table.setDisplayMode(0, kDisplayBlinking);
    ws->voiceSlots.clear();
    ws->voiceSlots.setCaption(0, mp3(QStringLiteral("one.mp3"), 300));
    ASSERT_TRUE(SetCorrespondence(*ws, 0));
    ws->table.setType(1, kTypeCancelOwn);
    ws->voiceSlots.clear();
    ASSERT_TRUE(SetCorrespondence(*ws, 1));
    ASSERT_TRUE(DownloadTable(*ws)) << prompter.texts().join('\n').toStdString();
    prompter.shown.clear();

    // A press now is a call: both faces show the row's text, the built voice plays.
    panel.setCode(QStringLiteral("0A3F71"));
    panel.press();
    const QString text = ws->table.cell(0, ColName);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(panel.frontText(), text);
    ASSERT_EQ(panel.calls().calls().size(), 1);
    EXPECT_TRUE(panel.calls().calls().first().blinking);
    const QString voice = QDir(ws->programFolder + QStringLiteral("大厅"))
                              .filePath(ws->table.cell(0, ColFolder) + QLatin1Char('/') +
                                        ws->table.cell(0, ColMp3Name));
    ASSERT_TRUE(QFile::exists(voice)) << voice.toStdString();
    EXPECT_EQ(audio.calls, (QStringList{QStringLiteral("open:") + voice, QStringLiteral("play")}));
    EXPECT_TRUE(host.pendingKeyPresses().isEmpty());  // not kept for a later learn

    // A code the host does not hold changes nothing.
    panel.setCode(QStringLiteral("0E0001"));
    panel.press();
    EXPECT_EQ(panel.statusText(), QStringLiteral("未登记"));
    EXPECT_EQ(panel.frontText(), text);

    // The caller's cancel key clears its call.
    panel.setCode(QStringLiteral("0A3F7"), QStringLiteral("2"));
    panel.press();
    EXPECT_TRUE(panel.calls().calls().isEmpty());
    EXPECT_TRUE(panel.frontText().isEmpty());
    EXPECT_TRUE(prompter.shown.empty()) << prompter.texts().join('\n').toStdString();

    // The host plays the voices of the configuration it was given, not of the one open now;
    // the state file remembers them for the next process.
    ASSERT_TRUE(NewFile(*ws, QStringLiteral("二楼")));
    audio.calls.clear();
    panel.setCode(QStringLiteral("0A3F71"));
    panel.press();
    EXPECT_EQ(audio.calls, (QStringList{QStringLiteral("open:") + voice, QStringLiteral("play")}));
    EmulatedHost reread(clock);
    ASSERT_TRUE(hoststate::load(reread, file.path()));
    EXPECT_EQ(reread.voiceFolder(), ws->programFolder + QStringLiteral("大厅/"));
}

// The README's first step as a person does it: click 获取特征码, see the host wait on the
// panel, type a code where the keyboard already is, and press Enter at a person's pace.
TEST_F(SimHostPanelFlow, WhileALearnWaitsThePanelCountsDownAndTakesTheKeyboard) {
    showActive();
    CZarvoDlg& w = shownWithStore();
    w.presenceTick();
    ASSERT_TRUE(NewFile(*ws, QStringLiteral("大厅")));
    SharedHostFile file(host, home.filePath(QStringLiteral("host.json")));
    SimHostPanel panel(*ws, host, file, audio);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* code = panel.findChild<QComboBox*>(QStringLiteral("featureCode"));
    auto* fresh = panel.findChild<QPushButton*>(QStringLiteral("pressFresh"));
    ASSERT_NE(code, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(panel.learnWaitText().isEmpty());
    EXPECT_FALSE(fresh->isEnabled());

    w.controlAs<QComboBox>(ids::kKeyCount)->setEditText(QStringLiteral("2"));
    qint64 start = -1;
    QStringList shown;  // the countdown as the panel's timer would show it, second by second
    bool typed = false;
    clock.onSleep = [&](qint64 now) {
        panel.refresh();                    // the panel's timer, on the test's time
        QCoreApplication::processEvents();  // the window's own events, beside the job
        if (typed || !host.learnWaiting()) return;
        if (start < 0) {
            start = now;
            EXPECT_TRUE(fresh->isEnabled());
        }
        if (shown.isEmpty() || shown.last() != panel.learnWaitText())
            shown << panel.learnWaitText();
        if (now - start < 3600) return;  // a person takes a few seconds
        typed = true;
        // The keyboard is in 特征码: the person types there without a click.
        QWidget* keyboard = QApplication::focusWidget();
        ASSERT_TRUE(keyboard != nullptr && (keyboard == code || keyboard == code->lineEdit()))
            << (keyboard ? keyboard->metaObject()->className() : "nothing");
        QTest::keyClicks(keyboard, QStringLiteral("0a3f71"));
        QTest::keyClick(keyboard, Qt::Key_Return);
    };
    w.controlAs<QPushButton>(ids::kLearnButton)->click();
    clock.onSleep = nullptr;
    EXPECT_TRUE(typed);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("主机等待呼叫器按键，还剩 5 秒"),
                                  QStringLiteral("主机等待呼叫器按键，还剩 4 秒"),
                                  QStringLiteral("主机等待呼叫器按键，还剩 3 秒"),
                                  QStringLiteral("主机等待呼叫器按键，还剩 2 秒"),
                                  QStringLiteral("主机等待呼叫器按键，还剩 1 秒")}));
    EXPECT_FALSE(prompter.texts().contains(QStringLiteral("设置呼叫器超时")))
        << prompter.texts().join('|').toStdString();
    ASSERT_EQ(ws->table.rows(), 2);
    EXPECT_EQ(ws->table.cell(0, ColCode), QStringLiteral("0A3F7"));
    panel.refresh();
    EXPECT_TRUE(panel.learnWaitText().isEmpty());
    EXPECT_FALSE(fresh->isEnabled());
}

// 按下新呼叫器: one click while 获取特征码 waits learns a caller that neither the open file nor
// the host holds.
TEST_F(SimHostPanelFlow, OneClickLearnsACallerNoOneHolds) {
    showActive();
    CZarvoDlg& w = shownWithStore();
    w.presenceTick();
    ASSERT_TRUE(NewFile(*ws, QStringLiteral("大厅")));
    SharedHostFile file(host, home.filePath(QStringLiteral("host.json")));
    SimHostPanel panel(*ws, host, file, audio);
    auto* fresh = panel.findChild<QPushButton*>(QStringLiteral("pressFresh"));
    ASSERT_NE(fresh, nullptr);
    w.controlAs<QComboBox>(ids::kKeyCount)->setEditText(QStringLiteral("1"));

    QStringList learned;
    for (int round = 0; round < 3; ++round) {
        int clicks = 0;
        clock.onSleep = [&](qint64) {
            panel.refresh();
            if (clicks > 0 || !host.learnWaiting()) return;
            ++clicks;
            fresh->click();
        };
        const qint64 before = clock.nowMs();
        w.controlAs<QPushButton>(ids::kLearnButton)->click();
        clock.onSleep = nullptr;
        EXPECT_EQ(clicks, 1);
        EXPECT_LT(clock.nowMs() - before, 1000);
        ASSERT_EQ(ws->table.rows(), round + 1) << prompter.texts().join('|').toStdString();
        const QString code = ws->table.cell(round, ColCode);
        EXPECT_EQ(code.size(), 5);
        EXPECT_FALSE(learned.contains(code)) << code.toStdString();
        learned << code;
        EXPECT_TRUE(panel.statusText().contains(QStringLiteral("已按下（获取特征码）")));
    }
    EXPECT_TRUE(panel.calls().calls().isEmpty());  // learned, never a call
    EXPECT_FALSE(prompter.texts().contains(QStringLiteral("设置呼叫器超时")));
}

// 拔出/插入 on the panel (or `sim unplug` from another process) reaches the window as a removal.
TEST_F(SimHostPanelFlow, UnpluggingOnThePanelIsAHostRemovalForTheWindow) {
    showActive();
    CZarvoDlg& w = shownWithStore();
    w.presenceTick();
    ASSERT_EQ(w.hostPresent(), 1);
    SharedHostFile file(host, home.filePath(QStringLiteral("host.json")));
    SimHostPanel panel(*ws, host, file, audio);
    QObject::connect(&panel, &SimHostPanel::hostRemoved, &w, &CZarvoDlg::deviceRemoved);
    QPushButton* plug = nullptr;
    for (auto* b : panel.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("拔出/插入")) plug = b;
    ASSERT_NE(plug, nullptr);

    plug->click();
    EXPECT_FALSE(host.isPlugged());
    EXPECT_EQ(w.hostPresent(), 0);
    EXPECT_TRUE(w.removalTimerActive());
    w.removalTick();
    EXPECT_TRUE(w.presenceTimerActive());

    // Plugged in again, the window's search finds it; a second refresh is no new removal.
    plug->click();
    panel.refresh();
    w.presenceTick();
    EXPECT_EQ(w.hostPresent(), 1);
    EXPECT_FALSE(w.removalTimerActive());
}

}  // namespace
}  // namespace zarvo::test
