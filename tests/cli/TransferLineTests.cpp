// The command line's view of a running transfer: the progress line and Ctrl+C.

#include "cli/InterruptStop.h"
#include "cli/TransferLine.h"
#include "common/Clock.h"
#include "operations/Workspace.h"
#include "simhost/EmulatedHost.h"
#include "support/Fakes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace zarvo::cli {
namespace {

// Checks what a command-line user sees and can do during a transfer, by feeding made-up reports to
// a workspace instead of running a transfer. TransferLine and InterruptStop are built on that
// workspace and react to reportTransfer(), so each test creates them before its first report. Time
// comes from the virtual clock, which makes the one-second limit on printed lines exact. The host
// and the workspace are declared last because they are built from the members above them.
class CliTransferView : public ::testing::Test {
protected:
    // A transfer of 200 frames at 10 ms each. status(150) gives 150 * 100 / 200 = 75 percent and
    // 50 * 10 = 500 ms left, which the progress line shows as 1 second.
    TransferStatus status(int done, bool running = true) {
        TransferStatus s;
        s.kind = TransferStatus::Kind::Download;
        s.frames = 200;
        s.done = done;
        s.percent = done * 100 / 200;
        s.msLeft = (200 - done) * 10;
        s.running = running;
        return s;
    }

    QTemporaryDir dir;
    VirtualClock clock;
    test::MemorySettings settings;
    test::ScriptedPrompter prompter;
    test::VectorLog log;
    test::FakeFilePicker files;
    test::FakeAudioPlayer player;
    EmulatedHost host{clock};
    Workspace ws{{settings, prompter, log, clock, files, player, host}, dir.path() + '/'};
};

TEST(CliProgressStyle, ATerminalRedrawsALineAPipeGetsLinesOnStandardErrorWhenSomeoneWatches) {
    struct Case {
        bool outTerminal, errTerminal, asked;
        ProgressStyle style;
    };
    // A terminal on standard output decides for redrawing in both of its rows. Without one, either
    // a terminal on standard error or an explicit request is enough for lines; with neither there
    // is no progress text.
    const Case cases[] = {
        {true, true, false, ProgressStyle::InPlace}, {true, false, true, ProgressStyle::InPlace},
        {false, true, false, ProgressStyle::Lines},  {false, false, true, ProgressStyle::Lines},
        {false, false, false, ProgressStyle::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outTerminal << c.errTerminal << c.asked);
        EXPECT_EQ(progressStyle(c.outTerminal, c.errTerminal, c.asked), c.style);
    }
}

TEST_F(CliTransferView, OneLineRedrawnInPlaceOnATerminalAndNothingElsewhere) {
    for (ProgressStyle style : {ProgressStyle::InPlace, ProgressStyle::None}) {
        QString text, errors;
        QTextStream out(&text), err(&errors);
        // Declared after the streams it writes to, so it is destroyed before them.
        TransferLine line(ws, out, err, style);
        ws.reportTransfer(status(0));
        ws.reportTransfer(status(150));
        ws.reportTransfer(status(200, false));
        // QTextStream buffers its output, so the strings are complete only after a flush.
        out.flush();
        err.flush();
        EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
        if (style == ProgressStyle::None) {
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
            continue;
        }
        // The first text is the longest; the later ones cover its rest with spaces.
        const QString first = QStringLiteral("下载备份数据 0%，已发送 0/200 帧，预计剩余 2 秒");
        const QString second = QStringLiteral("下载备份数据 75%，已发送 150/200 帧，预计剩余 1 秒");
        const QString last = QStringLiteral("下载备份数据 100%，已发送 200/200 帧，预计剩余 0 秒");
        QString expected = '\r' + first + '\r' + second;
        // Spaces are needed only when a text is shorter than the one it overwrites; max() turns a
        // negative difference into none. The second text is three characters longer than the
        // first, so it gets no spaces.
        expected += QString(std::max<qsizetype>(0, first.size() - second.size()), ' ');
        expected += '\r' + last + QString(std::max<qsizetype>(0, second.size() - last.size()), ' ');
        // The report with running set to false ends the line, so the shell prompt starts on a
        // fresh one.
        expected += '\n';
        EXPECT_EQ(text, expected);
        EXPECT_EQ(text.count('\n'), 1);
    }
}

// Piped on, the figures go to standard error as whole lines, at most one a second of the
// run's clock, and the last figures always; a second transfer starts its lines afresh.
TEST_F(CliTransferView, PlainLinesOnStandardErrorAtMostOneASecond) {
    QString text, errors;
    QTextStream out(&text), err(&errors);
    TransferLine line(ws, out, err, ProgressStyle::Lines);
    // Lines come out at 0, 1000 and 2100 ms. 999 is still within a second of the first line, 1500
    // is 500 ms after the second, and 2200 is 100 ms after the third.
    const int reportAtMs[] = {0, 300, 999, 1000, 1500, 2100, 2200};
    qint64 start = clock.nowMs();
    for (int i = 0; i < 7; ++i) {
        clock.sleepMs(int(start + reportAtMs[i] - clock.nowMs()));
        ws.reportTransfer(status(10 * (i + 1)));
    }
    ws.reportTransfer(status(200, false));
    // The clock has not moved since the last figures, yet this prints: the limit does not carry
    // over from a finished transfer. With the three timed lines and the final one that makes five.
    ws.reportTransfer(status(0));  // the next transfer
    err.flush();
    out.flush();
    EXPECT_TRUE(text.isEmpty()) << text.toStdString();
    const QStringList lines = errors.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << errors.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("下载备份数据 5%，已发送 10/200 帧")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("下载备份数据 20%，已发送 40/200 帧")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("下载备份数据 30%，已发送 60/200 帧")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("下载备份数据 100%，已发送 200/200 帧")));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("下载备份数据 0%，已发送 0/200 帧")));
    EXPECT_FALSE(errors.contains('\r'));
}

TEST_F(CliTransferView, CtrlCDuringATransferAsksItToStop) {
    InterruptStop stop(ws);
    ws.reportTransfer(status(10));
    // raise() returns after the handler has run, so the request can be checked at once. Had the
    // report above not armed the handler, the signal would end the test program.
    std::raise(SIGINT);
    EXPECT_TRUE(ws.cancelRequested());
    // The handler is a one-shot: a second Ctrl+C ends the program as usual.
    EXPECT_EQ(std::signal(SIGINT, SIG_IGN), SIG_DFL);
    // signal() tells the previous handler only by setting a new one, so the default is put back
    // after the check.
    std::signal(SIGINT, SIG_DFL);

    ws.clearCancel();
    ws.reportTransfer(status(20));  // still the same transfer: already armed once
    ws.reportTransfer(status(200, false));
    // The default handler here shows that the later report of the same transfer did not arm it
    // again.
    const auto handler = std::signal(SIGINT, SIG_DFL);
    EXPECT_EQ(handler, SIG_DFL) << "Ctrl+C keeps its meaning outside a transfer";
    EXPECT_FALSE(ws.cancelRequested());
}

}  // namespace
}  // namespace zarvo::cli
