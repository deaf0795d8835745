/*
 * Builds Startup objects from options and checks which clock, link backend and state files they
 * wire together. State takes a round trip: a host is changed, saveState writes it, and a second
 * Startup or a bare EmulatedHost loads the file to show what reached the disk. Loading comes
 * before the host is changed or saved, as in a real start. The parameterized part crosses
 * simulated and real hosts with both kinds of time, and checks that the ports handed to the
 * workspace are the very objects passed in.
 */
#include "link/HidapiBackend.h"
#include "operations/Startup.h"
#include "simhost/EmulatedHost.h"
#include "simhost/HostStateFile.h"
#include "simhost/SharedHostBackend.h"
#include "simhost/SharedHostFile.h"
#include "support/Fakes.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

class StartupTest : public ::testing::Test {
protected:
    // The home folder is only named here, not created, so a test can see that Startup makes it.
    // Without a state path the list stays as the options have it by default, which leads to the
    // file in the program folder.
    StartupOptions simulated(const QString& state = {}) {
        StartupOptions o;
        o.home = dir.filePath(QStringLiteral("home"));
        o.simulatedHost = true;
        if (!state.isEmpty()) o.simulatedStates = {state};
        return o;
    }
    QString write(const QString& name, const QByteArray& bytes) {
        return writeAll(dir.filePath(name), bytes);
    }
    QTemporaryDir dir;
};

TEST_F(StartupTest, WithoutAStateFileTheDefaultOneInTheProgramFolderIsUsed) {
    Startup s(simulated(), QString(), Startup::SimulatedTime::Virtual);
    const QString home = QDir(dir.filePath(QStringLiteral("home"))).absolutePath();
    EXPECT_EQ(s.programFolder(), home + QLatin1Char('/'));
    EXPECT_TRUE(QDir(home).exists());
    EXPECT_EQ(s.statePath(), EmulatedHost::defaultStatePath(s.programFolder()));
    EXPECT_EQ(s.statePath(), home + QStringLiteral("/simulated-host.json"));

    QString error;
    // A missing file is not an error, unlike one that exists but cannot be read.
    EXPECT_TRUE(s.loadState(&error)) << error.toStdString();  // none yet: a fresh host
    s.simulatedHost()->setChannel(RadioChannel{4321, 7, 8});
    ASSERT_TRUE(s.saveState(&error)) << error.toStdString();

    // A second object shares no memory with the first, so the frequency 4321 can only have come
    // through the file.
    Startup again(simulated(), QString(), Startup::SimulatedTime::Virtual);
    ASSERT_TRUE(again.loadState(&error));
    EXPECT_EQ(again.simulatedHost()->channel().frequency, 4321u);
}

TEST_F(StartupTest, SeveralStateFilesAreSeveralHostsEachWithItsNodeAndSerial) {
    const QString a = dir.filePath(QStringLiteral("a.json"));
    const QString b = dir.filePath(QStringLiteral("b.json"));
    {
        // Only b.json is written. The first host has no file and starts fresh with the serial
        // SIM00001, while the second takes WARD-2 from its file.
        VirtualClock clock;
        EmulatedHost second(clock);
        second.setUsbSerial(QStringLiteral("WARD-2"));
        ASSERT_TRUE(hoststate::save(second, b));
    }
    StartupOptions o = simulated();
    o.simulatedStates = {a, b};
    Startup s(o, QString(), Startup::SimulatedTime::Virtual);
    QString error;
    ASSERT_TRUE(s.loadState(&error)) << error.toStdString();
    ASSERT_EQ(s.simulatedHostCount(), 2);
    EXPECT_EQ(s.statePath(), a);
    EXPECT_EQ(s.sharedState(1)->path(), b);
    // Indexes run from 0 to 1 here, and one past the end gives null instead of failing.
    EXPECT_EQ(s.simulatedHost(2), nullptr);

    // The link sees both hosts, each under its own node and serial, and opens either.
    const std::vector<HidDeviceInfo> listed = s.hid().enumerate();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].path, EmulatedHost::hostInfo().path);
    EXPECT_EQ(listed[0].serialNumber, QStringLiteral("SIM00001"));
    EXPECT_EQ(listed[1].path, QStringLiteral("emulated:zarvo-host-2"));
    EXPECT_EQ(listed[1].serialNumber, QStringLiteral("WARD-2"));
    QString openError;
    auto device = s.hid().open(listed[1], &openError);
    ASSERT_TRUE(device) << openError.toStdString();
    // A request reaches the second host only.
    Report request{};
    // Byte 0 stays zero as the report number, so the two marker bytes go to positions 1 and 2.
    request[1] = 0x55;
    request[2] = 0xAA;
    ASSERT_EQ(device->write(request.data(), kReportSize, 30), kReportSize);
    EXPECT_EQ(s.simulatedHost(1)->written().size(), 1u);
    EXPECT_TRUE(s.simulatedHost(0)->written().empty());

    // Each host's state goes to its own file.
    s.simulatedHost(0)->setVersion(QStringLiteral("V-A"));
    // Different versions are set so that swapped files, or one file written twice, would show up
    // below.
    s.simulatedHost(1)->setVersion(QStringLiteral("V-B"));
    ASSERT_TRUE(s.saveState(&error)) << error.toStdString();
    VirtualClock clock;
    // Bare hosts read the files without going through Startup, which checks the files themselves
    // and not just that loading mirrors saving.
    EmulatedHost readA(clock), readB(clock);
    ASSERT_TRUE(hoststate::load(readA, a));
    ASSERT_TRUE(hoststate::load(readB, b));
    EXPECT_EQ(readA.version(), QStringLiteral("V-A"));
    EXPECT_EQ(readB.version(), QStringLiteral("V-B"));
    EXPECT_EQ(readB.deviceInfo().serialNumber, QStringLiteral("WARD-2"));
}

TEST_F(StartupTest, TheNamedStateFileIsReadAndWrittenBack) {
    const QString state = dir.filePath(QStringLiteral("host.json"));
    {
        VirtualClock clock;
        EmulatedHost before(clock);
        before.setChannel(RadioChannel{1234, 5, 6});
        ASSERT_TRUE(hoststate::save(before, state));
    }
    Startup s(simulated(state), QString(), Startup::SimulatedTime::Virtual);
    EXPECT_EQ(s.statePath(), state);
    QString error;
    ASSERT_TRUE(s.loadState(&error)) << error.toStdString();
    EXPECT_EQ(s.simulatedHost()->channel().frequency, 1234u);

    s.simulatedHost()->setChannel(RadioChannel{777, 5, 6});
    ASSERT_TRUE(s.saveState(&error)) << error.toStdString();
    VirtualClock clock;
    EmulatedHost after(clock);
    ASSERT_TRUE(hoststate::load(after, state));
    EXPECT_EQ(after.channel().frequency, 777u);
    // With a named file, nothing may be written to the default place as well.
    EXPECT_FALSE(QFile::exists(EmulatedHost::defaultStatePath(s.programFolder())));
}

TEST_F(StartupTest, AStateFileThatCannotBeReadIsAFailureNamingIt) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.json")));
    // Three ways to be unreadable: JSON that breaks off, valid JSON that is not an object, and a
    // folder in place of a file.
    const QStringList paths = {
        write(QStringLiteral("broken.json"), "{ \"serial\": "),
        write(QStringLiteral("array.json"), "[1, 2]"),
        dir.filePath(QStringLiteral("folder.json")),
    };
    for (const QString& path : paths) {
        Startup s(simulated(path), QString(), Startup::SimulatedTime::Virtual);
        QString error;
        EXPECT_FALSE(s.loadState(&error)) << path.toStdString();
        const QString prefix = QStringLiteral("cannot read ") + path + QStringLiteral(": ");
        EXPECT_TRUE(error.startsWith(prefix)) << error.toStdString();
        // The prefix alone would also match a message without a cause, so the text has to go on
        // after it.
        EXPECT_GT(error.size(), prefix.size()) << "no reason given for " << path.toStdString();
    }
}

TEST_F(StartupTest, TheWindowKeepsADamagedStateAsideAndStartsAFreshHost) {
    const QString state = write(QStringLiteral("host.json"), "{ \"serial\": ");
    Startup s(simulated(state), QString(), Startup::SimulatedTime::Real);
    QString notice;
    // Unlike loadState, this succeeds on a damaged file and reports the problem through the
    // notice.
    ASSERT_TRUE(s.loadStateOrStartFresh(&notice));
    // One line naming the file and where it went.
    EXPECT_TRUE(notice.startsWith(QStringLiteral("cannot read ") + state + QStringLiteral(": ")))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(state + QStringLiteral(".damaged"))) << notice.toStdString();
    EXPECT_FALSE(notice.contains(QLatin1Char('\n')));
    QFile aside(state + QStringLiteral(".damaged"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    // The damaged bytes must survive unchanged, so that moving the file aside loses nothing.
    EXPECT_EQ(aside.readAll(), QByteArray("{ \"serial\": "));

    // The fresh host's changes now go to the file.
    s.simulatedHost()->setVersion(QStringLiteral("V7"));
    QString error;
    ASSERT_TRUE(s.saveState(&error)) << error.toStdString();
    Startup again(simulated(state), QString(), Startup::SimulatedTime::Real);
    ASSERT_TRUE(again.loadStateOrStartFresh(&notice));
    // The notice still held the first start's text when it was passed in, so an empty one shows
    // that a clean load clears it.
    EXPECT_TRUE(notice.isEmpty()) << notice.toStdString();
    EXPECT_EQ(again.simulatedHost()->version(), QStringLiteral("V7"));
}

TEST_F(StartupTest, AStateFileThatCannotBeWrittenIsAFailureNamingIt) {
    // A file stands where the state file's folder should be.
    const QString state = write(QStringLiteral("plain"), "x") + QStringLiteral("/host.json");
    Startup s(simulated(state), QString(), Startup::SimulatedTime::Virtual);
    QString error;
    // Nothing can exist below a plain file, so loading treats the state as missing and succeeds.
    // The problem appears only on saving, when the folder cannot be made.
    ASSERT_TRUE(s.loadState(&error));
    EXPECT_FALSE(s.saveState(&error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("cannot write ") + state + QStringLiteral(": ")))
        << error.toStdString();
}

// The first two fields are the input; virtualClock is the expected outcome. They differ when
// virtual time is asked for with a real host.
struct BackendCase {
    bool simulatedHost;
    Startup::SimulatedTime time;
    bool virtualClock;
};

// GoogleTest finds this function by the argument's type and uses it to describe a failing case in
// words instead of raw bytes.
void PrintTo(const BackendCase& c, std::ostream* os) {
    *os << (c.simulatedHost ? "simulated host, " : "real host, ")
        << (c.time == Startup::SimulatedTime::Virtual ? "virtual" : "real") << " time";
}

class StartupBackendTest : public StartupTest, public ::testing::WithParamInterface<BackendCase> {};

TEST_P(StartupBackendTest, TheBackendAndTheClockReachTheWorkspacePorts) {
    const BackendCase c = GetParam();
    StartupOptions o = simulated();
    o.simulatedHost = c.simulatedHost;
    Startup s(o, QString(), c.time);

    // Both casts are checked, so a clock of some third type would fail as well.
    EXPECT_EQ(dynamic_cast<VirtualClock*>(&s.clock()) != nullptr, c.virtualClock);
    EXPECT_EQ(dynamic_cast<RealClock*>(&s.clock()) != nullptr, !c.virtualClock);
    if (c.simulatedHost) {
        ASSERT_NE(s.simulatedHost(), nullptr);
        // The link reaches the host through the backend that shares its state file.
        EXPECT_NE(dynamic_cast<SharedHostBackend*>(&s.hid()), nullptr);
        ASSERT_NE(s.sharedState(), nullptr);
        EXPECT_EQ(s.sharedState()->path(), s.statePath());
        if (c.virtualClock) {
            // The host waits on that clock: a read that nothing answers sleeps it.
            QString error;
            const auto device = s.hid().open(EmulatedHost::hostInfo(), &error);
            ASSERT_TRUE(device) << error.toStdString();
            quint8 report[65] = {};
            const qint64 before = s.clock().nowMs();
            // Nothing was sent, so the read runs into its timeout and returns 0. The virtual clock
            // must have moved by exactly 5000 ms, which shows that host and Startup share one
            // clock; the test itself does not wait that long.
            EXPECT_EQ(device->read(report, 65, 5000), 0);
            EXPECT_EQ(s.clock().nowMs() - before, 5000);
        }
    } else {
        EXPECT_EQ(s.simulatedHost(), nullptr);
        EXPECT_NE(dynamic_cast<HidapiBackend*>(&s.hid()), nullptr);
        EXPECT_TRUE(s.statePath().isEmpty());
        QString error;
        // With a real host there is no state to keep, so loading and saving both succeed and
        // create no file.
        EXPECT_TRUE(s.loadState(&error));
        EXPECT_TRUE(s.saveState(&error));
        EXPECT_FALSE(QFile::exists(EmulatedHost::defaultStatePath(s.programFolder())));
    }

    MemorySettings settings;
    ScriptedPrompter prompter;
    VectorLog log;
    FakeFilePicker files;
    FakeAudioPlayer player;
    const Workspace::Ports ports = s.ports({settings, prompter, log, files, player});
    // Addresses are compared rather than values, because a copy would look the same yet cut the
    // workspace off from the object the caller holds.
    EXPECT_EQ(&ports.clock, &s.clock());
    EXPECT_EQ(&ports.hid, &s.hid());
    EXPECT_EQ(&ports.settings, &settings);
    EXPECT_EQ(&ports.prompter, &prompter);
    EXPECT_EQ(&ports.log, &log);
    EXPECT_EQ(&ports.files, &files);
    EXPECT_EQ(&ports.audio, &player);
}

// The command line runs the simulated host on virtual time, the window on real time; a real
// host always gets the real clock.
INSTANTIATE_TEST_SUITE_P(
    Fronts, StartupBackendTest,
    ::testing::Values(BackendCase{true, Startup::SimulatedTime::Virtual, true},
                      BackendCase{true, Startup::SimulatedTime::Real, false},
                      BackendCase{false, Startup::SimulatedTime::Virtual, false},
                      BackendCase{false, Startup::SimulatedTime::Real, false}));

}  // namespace
}  // namespace zarvo::test
