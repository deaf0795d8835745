/*
 * Runs the main window against two simulated hosts to check how it settles which one its commands
 * go to. The fixture builds the workspace and window over fakes and one virtual clock. A test
 * ticks the presence by hand, queues an answer to the host question, then triggers the command
 * that opens it. Outcomes are read from the presence label, from what each host was written and
 * from the choices kept in `offered`.
 */
#include "app/CZarvoDlg.h"
#include "app/ControlIds.h"
#include "app/SimHostPanel.h"
#include "common/Clock.h"
#include "operations/Workspace.h"
#include "simhost/EmulatedHost.h"
#include "simhost/SharedHostFile.h"
#include "simhost/SimulatedHostSet.h"
#include "support/Fakes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

// The window on a desk with two simulated hosts, SIM00001 and SIM00002.
class SeveralHostsWindow : public ::testing::Test {
protected:
    SeveralHostsWindow() {
        // Both hosts are constructed alike, so the place and version set here, before the
        // workspace gets the desk, are what set the second apart.
        second.setPlace(1);
        second.setVersion(QStringLiteral("V2.0"));
        ws = std::make_unique<Workspace>(
            Workspace::Ports{settings, prompter, log, clock, files, audio, desk},
            home.path() + QLatin1Char('/'));
        dlg = std::make_unique<CZarvoDlg>(*ws);
    }
    ~SeveralHostsWindow() override {
        // The window was built on *ws, so it has to go before the workspace does.
        dlg.reset();
        ws.reset();
    }
    QString presenceText() const {
        return qobject_cast<QLabel*>(dlg->control(ids::kPresenceText))->text();
    }
    // Answers the next host question with the item at `index` (-1: cancels it) and notes what
    // it offered.
    void answerHostQuestion(int index) {
        // The question blocks its caller in a modal loop, so the answer is queued first: the zero
        // timer fires once events run, which is inside that loop.
        QTimer::singleShot(0, dlg.get(), [this, index] {
            auto* ask = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (ask == nullptr) return;
            offered = ask->comboBoxItems();
            if (index < 0) {
                ask->reject();
                return;
            }
            ask->setTextValue(offered.value(index));
            ask->accept();
        });
    }

    QTemporaryDir home;
    MemorySettings settings;
    ScriptedPrompter prompter;
    VectorLog log;
    VirtualClock clock;
    FakeFilePicker files;
    FakeAudioPlayer audio;
    // Members are initialised in declaration order: the clock comes before the hosts that use it,
    // and the hosts before the desk that takes their addresses.
    EmulatedHost first{clock};
    EmulatedHost second{clock};
    SimulatedHostSet desk{{&first, &second}};
    std::unique_ptr<Workspace> ws;
    std::unique_ptr<CZarvoDlg> dlg;
    QStringList offered;
};

TEST_F(SeveralHostsWindow, ThePresenceSaysNoneIsChosenAndTheFirstCommandAsks) {
    dlg->presenceTick();
    EXPECT_EQ(presenceText(), QStringLiteral("已连接 2 台主机，尚未选择"));
    // 1 with two hosts connected and none chosen: this is not a count of hosts.
    EXPECT_EQ(dlg->hostPresent(), 1);

    answerHostQuestion(1);
    dlg->action(CZarvoDlg::CmdReadVersion)->trigger();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("SIM00001（节点 emulated:zarvo-host）"),
                                    QStringLiteral("SIM00002（节点 emulated:zarvo-host-2）")}));
    EXPECT_TRUE(first.written().empty());
    EXPECT_FALSE(second.written().empty());
    EXPECT_EQ(presenceText(), QStringLiteral("设备已连接：SIM00002"));

    // Asked once: the next command goes there at once.
    offered.clear();
    dlg->action(CZarvoDlg::CmdReadVersion)->trigger();
    EXPECT_TRUE(offered.isEmpty());
}

TEST_F(SeveralHostsWindow, ACancelledQuestionSendsNothing) {
    dlg->presenceTick();
    answerHostQuestion(-1);
    dlg->action(CZarvoDlg::CmdReadVersion)->trigger();
    // Two choices noted show that the question did open, so nothing was written because of the
    // cancel.
    EXPECT_EQ(offered.size(), 2);
    EXPECT_TRUE(first.written().empty());
    EXPECT_TRUE(second.written().empty());
    EXPECT_EQ(presenceText(), QStringLiteral("已连接 2 台主机，尚未选择"));
}

TEST_F(SeveralHostsWindow, ChooseHostInTheMenuShowsTheChoiceAndThePanelFollows) {
    SharedHostFile fileA(first, home.filePath(QStringLiteral("a.json")));
    SharedHostFile fileB(second, home.filePath(QStringLiteral("b.json")));
    SimHostPanel panel(*ws, {{&first, &fileA}, {&second, &fileB}}, audio);
    EXPECT_EQ(panel.shownHost(), 0);
    auto* choice = panel.findChild<QComboBox*>(QStringLiteral("simulatedHostChoice"));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->count(), 2);

    dlg->presenceTick();
    answerHostQuestion(1);
    dlg->action(CZarvoDlg::CmdChooseHost)->trigger();
    EXPECT_EQ(presenceText(), QStringLiteral("设备已连接：SIM00002"));
    panel.refresh();
    EXPECT_EQ(panel.shownHost(), 1);

    // The removal of the host not chosen leaves the window's host alone.
    ASSERT_TRUE(ws->link.FindHost());
    first.unplug();
    // Both removals are reported by the same call; only the node path differs. The first host's
    // path starts no timer, the chosen second host's does.
    dlg->nodeRemoved(first.deviceInfo().path);
    EXPECT_FALSE(dlg->removalTimerActive());
    EXPECT_EQ(ws->link.HostConnected(), 1);
    // Its own removal is followed as ever.
    second.unplug();
    dlg->nodeRemoved(second.deviceInfo().path);
    EXPECT_TRUE(dlg->removalTimerActive());
}

}  // namespace
}  // namespace zarvo::test
