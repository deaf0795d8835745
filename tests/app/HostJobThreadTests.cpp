// Host jobs on the window's worker thread, with the simulated host: the window stays live while
// a transfer runs, and a stop, a removal, a close or other commands in the middle of it end
// as they should. The job's thread is held at a chosen frame (a hook on the clock's sleeps,
// which run on that thread) while the test acts on the window's thread, so each run is the same.

#include "AppFixture.h"

#include "app/ControlIds.h"
#include "common/SettingsKeys.h"
#include "operations/HostJobs.h"
#include "operations/TableLoader.h"
#include "protocol/TableImage.h"
#include "simhost/SharedHostBackend.h"
#include "simhost/SharedHostFile.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <thread>

namespace zarvo::test {
namespace {

// A failure guard only: every wait below ends as soon as the other thread has done its part.
constexpr int kGuardMs = 30000;

class HostJobThread : public AppFixture {
protected:
    HostJobThread() { ws->setJobRunner(&jobs); }
    ~HostJobThread() override {
        resume.release(8);  // a failed test may have left the job held
        jobs.shutDown();
        clock.onSleep = nullptr;
        dlg.reset();
        ws->setJobRunner(nullptr);
    }

    // A configuration file of `rows` call rows, open in the window.
    CZarvoDlg& windowWithTable(int rows) {
        EXPECT_TRUE(ws->OpenStore());
        EXPECT_TRUE(ws->file.open(QStringLiteral("大楼")));
        for (int i = 0; i < rows; ++i) {
            RelationRow r;
            r.code = QStringLiteral("%1").arg(i, 5, 16, QLatin1Char('0')).toUpper();
            r.key = QStringLiteral("1");
            r.type = QStringLiteral("呼叫");
            r.name = QStringLiteral("%1").arg(i % 1000, 3, 10, QLatin1Char('0'));
            r.display = QStringLiteral("静止");
            r.fileName = QStringLiteral("大楼");
            EXPECT_TRUE(ws->store.InsertRow(r));
        }
        LoadTable(*ws);
        CZarvoDlg& w = window();
        w.show();
        return w;
    }

    // Holds the job's thread in its first sleep after `frames` reports went to the host.
    void holdAfterFrames(size_t frames) {
        clock.onSleep = [this, frames, held = false](qint64) mutable {
            if (held || host.written().size() < frames) return;
            held = true;
            reached.release();
            resume.acquire();
        };
    }
    // Runs the window's events until the job is held there.
    bool waitHeld() {
        QElapsedTimer t;
        t.start();
        while (!reached.tryAcquire()) {
            if (t.elapsed() > kGuardMs) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QCoreApplication::processEvents();
        return true;
    }
    void release() { resume.release(); }
    // Runs the window's events until the job has ended and its end reached the window.
    bool waitEnd() {
        QElapsedTimer t;
        t.start();
        while (ws->hostOperationRunning()) {
            if (t.elapsed() > kGuardMs) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QCoreApplication::processEvents();
        return true;
    }
    QStringList logLines() const { return log.lines; }

    ThreadHostJobRunner jobs;
    QSemaphore reached;
    QSemaphore resume;
};

TEST_F(HostJobThread, StopInTheMiddleEndsAfterTheCurrentFrameAndTheWindowLivesMeanwhile) {
    ASSERT_TRUE(settings.writeInt(keys::kZarvo, keys::kBackupHost, 0));
    CZarvoDlg& w = windowWithTable(200);
    const QByteArray before = host.tableImage();
    holdAfterFrames(20);
    w.action(CZarvoDlg::CmdDownloadTable)->trigger();
    ASSERT_TRUE(waitHeld());
    EXPECT_TRUE(ws->hostOperationRunning());
    // The window's thread is free: the figures and 取消 arrived by their queued signals.
    QPushButton* stop = w.stopTransferButton();
    EXPECT_TRUE(stop->isVisible());
    EXPECT_TRUE(w.controlAs<QProgressBar>(ids::kProgressBar)
                    ->text()
                    .startsWith(QStringLiteral("下载备份数据")))
        << w.controlAs<QProgressBar>(ids::kProgressBar)->text().toStdString();
    stop->click();
    release();
    ASSERT_TRUE(waitEnd());

    const int frames = TableImage::frameCountForRows(200);
    EXPECT_EQ(host.written().size(), 21u);
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("已取消：已发送 21/%1 帧，未发送 %2 帧。")
                              .arg(frames)
                              .arg(frames - 21)});
    EXPECT_EQ(host.tableImage(), before);
    EXPECT_FALSE(ws->cancelRequested());
    EXPECT_FALSE(stop->isVisible());
    // Every frame's log line reached the window's list, in order.
    EXPECT_EQ(logLines().filter(QStringLiteral("写:")).size(), 21);
}

TEST_F(HostJobThread, ARemovalInTheMiddleEndsTheJobWithTheLinksOwnFailure) {
    ASSERT_TRUE(settings.writeInt(keys::kZarvo, keys::kBackupHost, 0));
    CZarvoDlg& w = windowWithTable(200);
    holdAfterFrames(20);
    w.action(CZarvoDlg::CmdDownloadTable)->trigger();
    ASSERT_TRUE(waitHeld());
    host.unplug();
    w.deviceRemoved();
    release();
    ASSERT_TRUE(waitEnd());

    EXPECT_EQ(prompter.texts(),
              QStringList({QStringLiteral("设备未连接，请连接设备！"),
                           QStringLiteral("主机中的对应关系表可能不完整，请重新下载！")}));
    EXPECT_TRUE(logLines().contains(QStringLiteral("其他错误")));
    EXPECT_EQ(ws->link.HostConnected(), 0);
    EXPECT_TRUE(w.action(CZarvoDlg::CmdDownloadTable)->isEnabled());
}

TEST_F(HostJobThread, ClosingInTheMiddleAsksStopsAndClosesWhenTheJobHasEnded) {
    ASSERT_TRUE(settings.writeInt(keys::kZarvo, keys::kBackupHost, 0));
    CZarvoDlg& w = windowWithTable(200);
    QSignalSpy finished(&w, &CZarvoDlg::finished);
    holdAfterFrames(20);
    w.action(CZarvoDlg::CmdDownloadTable)->trigger();
    ASSERT_TRUE(waitHeld());
    prompter.answers = {MsgResult::Yes};
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.controlAs<QLabel>(ids::kStatusText)->text(), QStringLiteral("正在停止"));
    EXPECT_EQ(finished.count(), 0);
    release();
    ASSERT_TRUE(waitEnd());

    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(prompter.shown.size(), 2u) << prompter.texts().join('|').toStdString();
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("正在与主机通信，要停止并关闭窗口吗？"));
    EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(prompter.shown[1].text.startsWith(QStringLiteral("已取消：已发送 21/")));
}

TEST_F(HostJobThread, CommandsPressedDuringAJobDoNothingWhileFindStaysAvailable) {
    ASSERT_TRUE(settings.writeInt(keys::kZarvo, keys::kBackupHost, 0));
    CZarvoDlg& w = windowWithTable(200);
    host.setVersion(QStringLiteral("V9.9"));
    holdAfterFrames(20);
    w.action(CZarvoDlg::CmdDownloadTable)->trigger();
    ASSERT_TRUE(waitHeld());
    for (int command : {CZarvoDlg::CmdDownloadTable, CZarvoDlg::CmdReadVersion,
                        CZarvoDlg::CmdCompareWithHost, CZarvoDlg::CmdInitHost}) {
        EXPECT_FALSE(w.action(command)->isEnabled()) << command;
        w.action(command)->trigger();
    }
    auto* learn = w.controlAs<QPushButton>(ids::kLearnButton);
    EXPECT_FALSE(learn->isEnabled());
    learn->click();
    EXPECT_TRUE(w.action(CZarvoDlg::CmdFind)->isEnabled());
    EXPECT_TRUE(w.action(CZarvoDlg::CmdHelp)->isEnabled());
    release();
    ASSERT_TRUE(waitEnd());

    const int frames = TableImage::frameCountForRows(200);
    // One download and nothing else reached the host.
    EXPECT_EQ(host.written().size(), size_t(frames));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("成功下发数据！")});
    EXPECT_TRUE(w.action(CZarvoDlg::CmdReadVersion)->isEnabled());
    EXPECT_TRUE(learn->isEnabled());

    // The next command runs as usual.
    w.action(CZarvoDlg::CmdReadVersion)->trigger();
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("V9.9"));
}

// While a download of 1,000 rows runs, the window answers posted events (a click, a repaint):
// it never waits for the host. Prints the worst answer time, the figure to hold against 50 ms;
// a timed expectation would fail on a loaded or sanitized build for no fault of the code.
TEST_F(HostJobThread, TheWindowAnswersDuringADownload) {
    ASSERT_TRUE(settings.writeInt(keys::kZarvo, keys::kBackupHost, 0));
    CZarvoDlg& w = windowWithTable(1000);
    // The frames go at the host's real pace here: each pause takes its time on the job's thread.
    clock.onSleep = [](qint64) { QThread::usleep(200); };
    w.action(CZarvoDlg::CmdDownloadTable)->trigger();
    qint64 worst = 0;
    int probes = 0;
    QElapsedTimer guard;
    guard.start();
    while (ws->hostOperationRunning() && guard.elapsed() < kGuardMs) {
        QElapsedTimer t;
        t.start();
        std::atomic<bool> answered{false};
        QMetaObject::invokeMethod(
            &w, [&answered] { answered = true; }, Qt::QueuedConnection);
        while (!answered) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        worst = std::max(worst, t.elapsed());
        ++probes;
    }
    clock.onSleep = nullptr;
    ASSERT_TRUE(waitEnd());
    std::printf("window answer during a 1000-row download: worst %lld ms over %d probes\n",
                static_cast<long long>(worst), probes);
    EXPECT_GT(probes, 0);  // none when the window waited for the whole download
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("成功下发数据！")});
}

// The simulated host as the window runs it: its state shared through the file, a job's link
// on one thread and the panel on the other. The job learns until it has every press the panel
// queued meanwhile: each is learned once, in order, and none is left waiting.
TEST(SimulatedHostThreads, TheJobsLinkAndThePanelShareTheHostAndItsFile) {
    QTemporaryDir dir;
    VirtualClock clock;  // only the job's thread sleeps on it
    EmulatedHost host(clock);
    SharedHostFile file(host, dir.filePath(QStringLiteral("host.json")));
    SharedHostBackend backend(host, file, clock);
    ASSERT_TRUE(file.update([](EmulatedHost& h) { h.setLearnWaitMs(200); }));
    QString error;
    const std::unique_ptr<HidDevice> device = backend.open(EmulatedHost::hostInfo(), &error);
    ASSERT_TRUE(device) << error.toStdString();

    constexpr int kPresses = 30;
    QStringList learned;
    std::atomic<bool> failed = false;
    std::thread job([&] {
        Report request{};
        request[1] = 0x55;
        request[2] = 0xAA;
        const QByteArray payload = makePayload(cmd::kLearnCaller);
        std::copy(payload.begin(), payload.end(), request.begin() + 3);
        // A guard only: the learns that find no press answer 000000 at once on virtual time.
        for (int round = 0; learned.size() < kPresses && round < 1000000; ++round) {
            Report reply{};
            if (device->write(request.data(), kReportSize, 30) != kReportSize ||
                device->read(reply.data(), kReportSize, 5000) != kReportSize) {
                failed = true;
                return;
            }
            const QString code = QString::fromLatin1(
                QByteArray(reinterpret_cast<const char*>(reply.data()) + 6, 3).toHex());
            if (code != QStringLiteral("000000")) learned << code;
        }
    });
    QStringList queued;
    for (int i = 0; i < kPresses; ++i) {
        const QString code = QStringLiteral("0a%1").arg(i, 4, 16, QLatin1Char('0'));
        EXPECT_TRUE(file.update([&](EmulatedHost& h) { EXPECT_TRUE(h.queueKeyPress(code)); }));
        queued << code;
        // The panel shows the press waiting until the job has taken it, read while the job
        // changes the host.
        for (int look = 0; look < 1000000 && !host.pendingKeyPresses().isEmpty(); ++look)
            std::this_thread::yield();
        EXPECT_TRUE(host.isPlugged());
    }
    job.join();

    EXPECT_FALSE(failed);
    EXPECT_EQ(learned, queued);
    EXPECT_TRUE(host.pendingKeyPresses().isEmpty());
}

}  // namespace
}  // namespace zarvo::test
