// A window's workspace in this process and zarvo-cli runs in others share one simulated host.

#include "BuildConfig.h"
#include "common/Clock.h"
#include "operations/CallerLearning.h"
#include "operations/Startup.h"
#include "operations/TableLoader.h"
#include "operations/Workspace.h"
#include "simhost/EmulatedHost.h"
#include "simhost/SharedHostFile.h"
#include "support/Fakes.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

// Starts the real command-line program as child processes and checks that they and a workspace in
// this process act on the same simulated host. The host's state lives in one JSON file in a
// temporary folder; the fixture hands its path to each child, so a press made by one process can
// answer a learn running in another. In the first test the learn runs here on virtual time and the
// children start from the clock's sleep hook; in the second the learn is itself a child on the
// real clock. Both finish by asking a new child what the file holds.
class SharedHostProcessTest : public ::testing::Test {
protected:
    QString statePath() const { return dir.filePath(QStringLiteral("host.json")); }

    // Runs the program to its end, so whatever it wrote to the state file is there when this
    // returns. A crash gives -1, which cannot pass for the exit code 0 the tests expect. The
    // options for home and host go before the caller's arguments.
    int cli(const QStringList& args, QString* out = nullptr) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Keeps the child away from the settings of the user who runs the tests.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZARVO_CLI_PATH),
                QStringList{QStringLiteral("--home"), dir.filePath(QStringLiteral("home")),
                            QStringLiteral("--simulated-host=") + statePath()} +
                    args);
        EXPECT_TRUE(p.waitForFinished(60000));
        if (out) *out = QString::fromUtf8(p.readAllStandardOutput());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QTemporaryDir dir;
};

TEST_F(SharedHostProcessTest,
       APressFromTheCommandLineIsLearnedByARunningWorkspaceAndNothingIsLost) {
    // The workspace as the window builds it, on virtual time.
    StartupOptions options;
    options.home = dir.filePath(QStringLiteral("home"));
    options.simulatedHost = true;
    // The same path cli() passes as --simulated-host; with another one the press would land in a
    // different host.
    options.simulatedStates = {statePath()};
    Startup startup(options, QString(), Startup::SimulatedTime::Virtual);
    QString error;
    ASSERT_TRUE(startup.loadState(&error)) << error.toStdString();
    MemorySettings settings;
    ScriptedPrompter prompter;
    VectorLog log;
    FakeFilePicker files;
    FakeAudioPlayer player;
    Workspace ws(startup.ports({settings, prompter, log, files, player}), startup.programFolder());
    ASSERT_TRUE(ws.OpenStore());
    ws.file.open(QStringLiteral("site"), CurrentFile::Lock::None);
    LoadTable(ws);
    ws.keyCountText = QStringLiteral("2");

    // While the learn waits for a press, another process sets the channel and presses.
    auto* clock = dynamic_cast<VirtualClock*>(&startup.clock());
    // The sleep hook exists on the virtual clock alone, and going on with a null pointer would
    // crash below.
    ASSERT_NE(clock, nullptr);
    int runs = 0;
    // Called from within LearnCaller whenever it sleeps, with the virtual time. The first call at
    // 500 ms or later does the work, and the run count goes up before the children start so that
    // later sleeps skip it. Virtual time stands still while the children run, so a slow machine
    // cannot use up the learn's wait.
    clock->onSleep = [&](qint64 now) {
        if (runs > 0 || now < 500) return;
        ++runs;
        EXPECT_EQ(cli({QStringLiteral("sim"), QStringLiteral("channel"), QStringLiteral("4097500"),
                       QStringLiteral("19"), QStringLiteral("14925")}),
                  0);
        EXPECT_EQ(cli({QStringLiteral("sim"), QStringLiteral("press"), QStringLiteral("0A3F71")}),
                  0);
    };
    ASSERT_EQ(LearnCaller(ws), 1) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(runs, 1);
    // Ending before the full wait shows that the press ended the learn, not the timeout. One press
    // with a key count of 2 then fills two rows.
    EXPECT_LT(clock->nowMs(), EmulatedHost::kDefaultLearnWaitMs);
    ASSERT_EQ(ws.table.rows(), 2);

    // This side's own change goes to the file at once, beside the other side's.
    ASSERT_TRUE(startup.sharedState()->update(
        [](EmulatedHost& h) { h.setVersion(QStringLiteral("V4.2")); }, &error))
        << error.toStdString();
    QString shown;
    // A separate process reads the file back: the frequency came from a child and the version from
    // this process, so neither write replaced the other.
    ASSERT_EQ(cli({QStringLiteral("sim"), QStringLiteral("show")}, &shown), 0);
    EXPECT_TRUE(shown.contains(QStringLiteral("pending key presses: none"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("frequency 4097500 x 100 Hz")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("version: V4.2"))) << shown.toStdString();
    // The press was consumed once: the next learn times out.
    clock->onSleep = nullptr;
    EXPECT_EQ(LearnCaller(ws), 0);
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("设置呼叫器超时"));
}

// `zarvo-cli learn` waits for a press on the real clock, as the window does: a press from
// another terminal after the learn request went out is its answer.
TEST_F(SharedHostProcessTest, ACommandLineLearnWaitsForAPressFromAnotherProcess) {
    // Started directly because cli() would block until the learn ends, and the press has to come
    // while it is still waiting.
    QProcess learn;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    // The messages compared below are Chinese and read as UTF-8. LC_ALL and LC_MESSAGES take
    // precedence over LANG, so they are removed for this value to count.
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    learn.setProcessEnvironment(env);
    learn.start(QStringLiteral(ZARVO_CLI_PATH),
                {QStringLiteral("--home"), dir.filePath(QStringLiteral("home")),
                 QStringLiteral("--simulated-host=") + statePath(), QStringLiteral("--log"),
                 QStringLiteral("learn"), QStringLiteral("site"), QStringLiteral("--keys"),
                 QStringLiteral("1")});
    // The learn request is out (its log line) before the press is made.
    const QString request = QStringLiteral("写:0055AA01C4003A");
    QString out;
    // Output can arrive in pieces, so it is collected until the request appears. The loop also
    // ends when the child exits or stays silent for 30 seconds.
    while (!out.contains(request) && learn.state() != QProcess::NotRunning &&
           learn.waitForReadyRead(30000))
        out += QString::fromUtf8(learn.readAllStandardOutput());
    ASSERT_TRUE(out.contains(request)) << out.toStdString();
    ASSERT_EQ(learn.state(), QProcess::Running) << "the learn did not wait: " << out.toStdString();

    EXPECT_EQ(cli({QStringLiteral("sim"), QStringLiteral("press"), QStringLiteral("0A3F7C")}), 0);
    ASSERT_TRUE(learn.waitForFinished(30000));
    out += QString::fromUtf8(learn.readAllStandardOutput());
    EXPECT_EQ(learn.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(learn.exitCode(), 0) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("设置呼叫器超时"))) << out.toStdString();
    // The logged answer ends with the six digits that were pressed, 0A3F7C.
    EXPECT_TRUE(out.contains(QStringLiteral("读:0055AA02C4030A3F7C"))) << out.toStdString();

    QString shown;
    ASSERT_EQ(cli({QStringLiteral("show"), QStringLiteral("site")}, &shown), 0);
    const QStringList rows = shown.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 1) << shown.toStdString();
    // Columns are separated by tabs, and mid(1, 2) takes the second and third. The pressed 0A3F7C
    // is stored as 0A3F7 and its last digit C.
    EXPECT_EQ(rows[0].split(QLatin1Char('\t')).mid(1, 2),
              (QStringList{QStringLiteral("0A3F7"), QStringLiteral("C")}));
    ASSERT_EQ(cli({QStringLiteral("sim"), QStringLiteral("show")}, &shown), 0);
    EXPECT_TRUE(shown.contains(QStringLiteral("pending key presses: none"))) << shown.toStdString();
}

}  // namespace
}  // namespace zarvo::test
