/*
 * Checks the command line at two levels. The AppArguments tests hand argument lists straight to
 * CZarvoApp::parseArguments and read the options it returns; the AppCommandLine test starts the
 * built program as a child process and compares its exit status and both output streams. The
 * expected help text comes from parseArguments itself, so the two levels must agree on its
 * wording.
 */
#include "BuildConfig.h"
#include "app/CZarvoApp.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

using Action = CZarvoApp::Options::Action;

TEST(AppArguments, NoneGiveTheDefaults) {
    const auto o = CZarvoApp::parseArguments({QStringLiteral("zarvo")});
    EXPECT_EQ(o.action, Action::Run);
    EXPECT_TRUE(o.error.isEmpty());
    EXPECT_TRUE(o.startup.home.isEmpty());
    EXPECT_FALSE(o.startup.simulatedHost);
    EXPECT_TRUE(o.screenshot.isEmpty());
    EXPECT_EQ(o.screenshotDelayMs, 1500);
}

TEST(AppArguments, HomeAndSimulatedHostInBothSpellings) {
    auto o =
        CZarvoApp::parseArguments({QStringLiteral("zarvo"), QStringLiteral("--home"),
                                   QStringLiteral("/tmp/z"), QStringLiteral("--simulated-host")});
    EXPECT_TRUE(o.error.isEmpty());
    EXPECT_EQ(o.startup.home, QStringLiteral("/tmp/z"));
    EXPECT_TRUE(o.startup.simulatedHost);
    // Without a value the option turns the simulated host on and leaves the list of state files
    // empty; with =PATH that path becomes the single entry.
    EXPECT_TRUE(o.startup.simulatedStates.isEmpty());

    o = CZarvoApp::parseArguments({QStringLiteral("zarvo"), QStringLiteral("--home=/srv/z"),
                                   QStringLiteral("--simulated-host=/tmp/host.json")});
    EXPECT_EQ(o.startup.home, QStringLiteral("/srv/z"));
    EXPECT_TRUE(o.startup.simulatedHost);
    EXPECT_EQ(o.startup.simulatedStates, QStringList{QStringLiteral("/tmp/host.json")});
}

TEST(AppArguments, ScreenshotOptionsAndQtsOwnOptions) {
    // The single-dash -platform, -style and -reverse are Qt's. They must pass together with the
    // values after them: offscreen taken for a stray argument would give Action::Error.
    const auto o = CZarvoApp::parseArguments(
        {QStringLiteral("zarvo"), QStringLiteral("-platform"), QStringLiteral("offscreen"),
         QStringLiteral("--screenshot"), QStringLiteral("/tmp/w.png"),
         QStringLiteral("--screenshot-delay=200"), QStringLiteral("-style"),
         QStringLiteral("fusion"), QStringLiteral("--screenshot-command"),
         QStringLiteral("open:大厅"), QStringLiteral("-reverse")});
    EXPECT_EQ(o.action, Action::Run) << o.error.toStdString();
    EXPECT_EQ(o.screenshot, QStringLiteral("/tmp/w.png"));
    EXPECT_EQ(o.screenshotDelayMs, 200);
    EXPECT_EQ(o.screenshotCommand, QStringLiteral("open:大厅"));
    // The panel stays on unless --no-host-panel is given, here even without a simulated host.
    EXPECT_TRUE(o.hostPanel);

    const auto without =
        CZarvoApp::parseArguments({QStringLiteral("zarvo"), QStringLiteral("--simulated-host"),
                                   QStringLiteral("--no-host-panel")});
    EXPECT_EQ(without.action, Action::Run) << without.error.toStdString();
    EXPECT_TRUE(without.startup.simulatedHost);
    EXPECT_FALSE(without.hostPanel);
}

TEST(AppArguments, MistakesAreReported) {
    // In order: a missing value, an unknown option, a delay that is no number, a negative delay,
    // and a positional argument.
    for (const QStringList& args :
         {QStringList{QStringLiteral("zarvo"), QStringLiteral("--home")},
          QStringList{QStringLiteral("zarvo"), QStringLiteral("--bogus")},
          QStringList{QStringLiteral("zarvo"), QStringLiteral("--screenshot-delay=soon")},
          QStringList{QStringLiteral("zarvo"), QStringLiteral("--screenshot-delay=-1")},
          QStringList{QStringLiteral("zarvo"), QStringLiteral("stray")}}) {
        const auto o = CZarvoApp::parseArguments(args);
        EXPECT_EQ(o.action, Action::Error) << args.join(' ').toStdString();
        EXPECT_FALSE(o.error.isEmpty()) << args.join(' ').toStdString();
    }
}

// The built program, started as a user would on a machine with no display at all: whatever
// it answers must come before it would open a window.
struct ProgramRun {
    // Is -1 when the program crashed or was killed, which matches neither expected code, 0 or 2.
    int status = -1;
    QString out;
    QString err;
};

ProgramRun runWithoutDisplay(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // On a desktop the child would otherwise inherit the display names, and a program that opened
    // a window too early might go unnoticed.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString());
    // A fixed locale, so that the messages compared below do not follow the LANG of the machine.
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZARVO_APP_PATH), args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        // kill() does not wait for the process to end; this does, before its output is read and p
        // is destroyed.
        p.waitForFinished();
    }
    ProgramRun r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

struct NoDisplayCase {
    QStringList args;
    int status;
    QString out;        // the whole standard output
    QString errorLine;  // the first line on standard error; the usage follows it
};

TEST(AppCommandLine, HelpVersionAndMistakesNeedNoDisplay) {
    const QString usage =
        CZarvoApp::parseArguments({QStringLiteral("zarvo"), QStringLiteral("-h")}).text;
    // usage is the yardstick for the cases below, so a wrong one ends the test here.
    ASSERT_TRUE(usage.startsWith(QStringLiteral("usage: zarvo [options]\n")))
        << usage.toStdString();
    for (const char* option : {"--home DIR", "--simulated-host[=STATE.json]", "--screenshot FILE",
                               "--screenshot-delay MS", "--screenshot-command", "--version"})
        EXPECT_TRUE(usage.contains(QLatin1String(option))) << option;

    const QString version = QStringLiteral("zarvo ") + QLatin1String(build::kVersion) + '\n';
    // Answers go to standard output with status 0; mistakes leave it empty and end with status 2.
    // In the --simulated-host -v case another option comes first and must not hold the answer
    // back.
    const std::vector<NoDisplayCase> cases = {
        {{QStringLiteral("--help")}, 0, usage, {}},
        {{QStringLiteral("-h")}, 0, usage, {}},
        {{QStringLiteral("--version")}, 0, version, {}},
        {{QStringLiteral("--simulated-host"), QStringLiteral("-v")}, 0, version, {}},
        {{QStringLiteral("--bogus")}, 2, {}, QStringLiteral("zarvo: Unknown option 'bogus'.")},
        {{QStringLiteral("--home")}, 2, {}, QStringLiteral("zarvo: Missing value after '--home'.")},
        {{QStringLiteral("stray")}, 2, {}, QStringLiteral("zarvo: unexpected argument: stray")},
        {{QStringLiteral("--screenshot-delay"), QStringLiteral("soon")},
         2,
         {},
         QStringLiteral("zarvo: bad --screenshot-delay")},
    };
    for (const NoDisplayCase& c : cases) {
        const std::string what = c.args.join(' ').toStdString();
        const ProgramRun r = runWithoutDisplay(c.args);
        EXPECT_EQ(r.status, c.status) << what << "\n" << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << what;
        if (c.errorLine.isEmpty()) {
            EXPECT_TRUE(r.err.isEmpty()) << what << "\n" << r.err.toStdString();
        } else {
            // The whole stream is compared: message, line break and usage. A stray warning from
            // the child fails the case too.
            EXPECT_EQ(r.err, c.errorLine + QLatin1Char('\n') + usage) << what;
        }
    }
}

}  // namespace
}  // namespace zarvo::test
