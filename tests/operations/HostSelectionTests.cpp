/*
 * Checks how one host is picked when several are attached, and how that choice lasts. Table-driven
 * tests cover the status text and the removal rule on plain device lists. The fixture then runs a
 * Workspace and a HostSelection on the same link over two simulated hosts, with answering()
 * playing the user. A choice steers which host the link opens; after an unplug the link must
 * search again before follow() is given its list, which keeps a choice by serial and drops one by
 * node.
 */
#include "common/Clock.h"
#include "common/NullPorts.h"
#include "link/HostLink.h"
#include "operations/HostMaintenance.h"
#include "operations/HostSelection.h"
#include "operations/Workspace.h"
#include "simhost/EmulatedHost.h"
#include "simhost/SimulatedHostSet.h"
#include "support/Fakes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

// Vendor and product ids are the link's own, so the entries differ only in node and serial.
HidDeviceInfo host(const char* node, const char* serial) {
    HidDeviceInfo h;
    h.path = QString::fromLatin1(node);
    h.vendorId = HostLink::kVendorId;
    h.productId = HostLink::kProductId;
    h.serialNumber = QString::fromLatin1(serial);
    return h;
}

const HidDeviceInfo kA = host("/dev/hidraw2", "ZV0001");
const HidDeviceInfo kB = host("/dev/hidraw5", "ZV0002");
const HidDeviceInfo kBare = host("/dev/hidraw7", "");

// chosen holds a serial or a node path, and is empty when nothing is chosen. An empty text means
// severalHostsText leaves the wording to the presence.
struct TextCase {
    const char* what;
    std::vector<HidDeviceInfo> hosts;
    QString chosen;
    QString text;
};

class SeveralHostsTextTest : public ::testing::TestWithParam<TextCase> {};

// With fewer than two hosts the text is empty. Otherwise chosen is matched against serials and
// nodes, and the host found is shown by its serial if it has one: /dev/hidraw2 matches kA and
// reads ZV0001. A name that matches no attached host counts as no choice, as ZV0002 does among kA
// and kBare.
TEST_P(SeveralHostsTextTest, SaysWhichHostTheCommandsGoTo) {
    const TextCase& c = GetParam();
    EXPECT_EQ(severalHostsText(c.hosts, c.chosen), c.text) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeveralHostsTextTest,
    ::testing::Values(
        TextCase{"no host: the presence's own text", {}, {}, {}},
        TextCase{"one host: the presence's own text", {kA}, {}, {}},
        TextCase{"one host, chosen: the same", {kA}, QStringLiteral("ZV0001"), {}},
        TextCase{"two, none chosen", {kA, kB}, {}, QStringLiteral("已连接 2 台主机，尚未选择")},
        TextCase{"two, one chosen by serial",
                 {kA, kB},
                 QStringLiteral("ZV0002"),
                 QStringLiteral("设备已连接：ZV0002")},
        TextCase{"chosen by node, named by serial",
                 {kA, kB},
                 QStringLiteral("/dev/hidraw2"),
                 QStringLiteral("设备已连接：ZV0001")},
        TextCase{"chosen without serial: its node",
                 {kA, kBare},
                 QStringLiteral("/dev/hidraw7"),
                 QStringLiteral("设备已连接：/dev/hidraw7")},
        TextCase{"the chosen one is gone",
                 {kA, kBare},
                 QStringLiteral("ZV0002"),
                 QStringLiteral("已连接 2 台主机，尚未选择")}));

// devnode is the node that went away, open the host the link has open, if there is one, and hosts
// the attached list.
struct RemovalCase {
    const char* what;
    QString devnode;
    std::optional<HidDeviceInfo> open;
    std::vector<HidDeviceInfo> hosts;
    bool concerns;
};

class RemovalTest : public ::testing::TestWithParam<RemovalCase> {};

// A removal is ignored only when several hosts are attached, one is open, and the named node is a
// different one: /dev/hidraw5 while kA is open on /dev/hidraw2 gives false. With no node named or
// no host open it cannot be ruled out, so it counts.
TEST_P(RemovalTest, OnlyTheOpenHostsRemovalCountsAmongSeveral) {
    const RemovalCase& c = GetParam();
    EXPECT_EQ(removalConcernsHost(c.devnode, c.open, c.hosts), c.concerns) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemovalTest,
    ::testing::Values(
        RemovalCase{"one host: every removal", QStringLiteral("/dev/hidraw0"), kA, {kA}, true},
        RemovalCase{"another host's node", QStringLiteral("/dev/hidraw5"), kA, {kA, kB}, false},
        RemovalCase{
            "a keyboard among several hosts", QStringLiteral("/dev/hidraw0"), kA, {kA, kB}, false},
        RemovalCase{"the open host's node", QStringLiteral("/dev/hidraw2"), kA, {kA, kB}, true},
        RemovalCase{"no node named", QString(), kA, {kA, kB}, true},
        RemovalCase{"none open", QStringLiteral("/dev/hidraw5"), std::nullopt, {kA, kB}, true}));

TEST(HostChoiceLabelTest, NamesTheSerialWithTheNodeOrSaysWhyTheNodeNamesIt) {
    // The whole list is named in one call because a serial identifies a host only if no other host
    // shares it. The two SAME entries therefore fall back to their nodes, as the one without a
    // serial does.
    const std::vector<NamedHost> named =
        nameHosts({kA, kBare, host("/dev/hidraw8", "SAME"), host("/dev/hidraw9", "SAME")});
    EXPECT_EQ(hostChoiceLabel(named[0]), QStringLiteral("ZV0001（节点 /dev/hidraw2）"));
    EXPECT_EQ(hostChoiceLabel(named[1]), QStringLiteral("/dev/hidraw7（无序列号）"));
    EXPECT_EQ(hostChoiceLabel(named[2]), QStringLiteral("/dev/hidraw8（序列号 SAME 不唯一）"));
}

// Two simulated hosts on a desk, through the link the window uses.
class HostSelectionTest : public ::testing::Test {
protected:
    // Both hosts are built alike; the place sets the second apart, and the tests need the two to
    // differ in name and node.
    HostSelectionTest() { second.setPlace(1); }
    // Answers the question with `answer` and counts it.
    HostSelection::Ask answering(int answer) {
        // The answer is an index into hosts, or -1 for no choice. The lambda writes to the fixture
        // through this, so it must not outlive the test.
        return [this, answer](const std::vector<NamedHost>& hosts, int current) {
            ++asked;
            offered = hosts;
            offeredCurrent = current;
            return answer;
        };
    }

    // The order of these members matters: the desk points at both hosts, the workspace is built
    // from the ports above it, and the selection uses the workspace's link. Destruction runs the
    // other way round.
    VirtualClock clock;
    EmulatedHost first{clock};
    EmulatedHost second{clock};
    SimulatedHostSet desk{{&first, &second}};
    MemorySettings settings;
    ScriptedPrompter prompter;
    VectorLog log;
    NullFilePicker files;
    NullAudioPlayer player;
    QTemporaryDir dir;
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>(
        Workspace::Ports{settings, prompter, log, clock, files, player, desk},
        dir.path() + QLatin1Char('/'));
    HostSelection selection{ws->link};
    int asked = 0;
    std::vector<NamedHost> offered;
    // Starts at -2, which is neither an index nor the -1 passed when nothing is chosen yet, so a
    // question that was never asked cannot pass for one.
    int offeredCurrent = -2;
};

// A host command runs as a job (runHostJob), which asks first.
TEST_F(HostSelectionTest, TheFirstHostCommandAsksWhichAndGoesThere) {
    ws->chooseHost = [this] { return selection.ensureChosen(answering(1)); };
    QString version;
    bool read = false;
    second.setVersion(QStringLiteral("V2.0"));
    // runHostJob's result only tells that the job ran; the outcome of the command itself comes
    // back through read.
    ASSERT_TRUE(ws->runHostJob([&] { read = ReadVersion(*ws, &version); }));
    ASSERT_TRUE(read);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].name, QStringLiteral("SIM00001"));
    EXPECT_EQ(offered[1].name, QStringLiteral("SIM00002"));
    EXPECT_EQ(offeredCurrent, -1);
    EXPECT_EQ(version, QStringLiteral("V2.0"));
    // Nothing reached the first host, so the question was settled before any report was sent.
    EXPECT_TRUE(first.written().empty());
    EXPECT_EQ(selection.chosen(), QStringLiteral("SIM00002"));
    EXPECT_TRUE(selection.chosenBySerial());

    // Chosen: the next command asks nothing.
    read = false;
    ASSERT_TRUE(ws->runHostJob([&] { read = ReadVersion(*ws, &version); }));
    EXPECT_TRUE(read);
    EXPECT_EQ(asked, 1);
}

TEST_F(HostSelectionTest, NoAnswerRunsNothing) {
    ws->chooseHost = [this] { return selection.ensureChosen(answering(-1)); };
    bool ran = false;
    // Without a choice the job's body is not called, and neither busy flag may stay set
    // afterwards.
    EXPECT_FALSE(ws->runHostJob([&] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(first.written().empty());
    EXPECT_TRUE(second.written().empty());
    EXPECT_FALSE(ws->hostOperationRunning());
    EXPECT_FALSE(ws->working());
}

TEST_F(HostSelectionTest, OneHostIsNeverAskedFor) {
    second.unplug();
    // A question would get -1 here and leave no host chosen, so the command can succeed only
    // without one.
    ws->chooseHost = [this] { return selection.ensureChosen(answering(-1)); };
    EXPECT_TRUE(ReadVersion(*ws, nullptr));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(first.written().empty());
}

TEST_F(HostSelectionTest, AHostWithASerialIsFollowedThroughAnUnplug) {
    ASSERT_TRUE(selection.ensureChosen(answering(1)));
    ASSERT_EQ(ws->link.FindHost(), 1);
    second.unplug();
    ws->link.setHostConnected(0);
    // Searching again refreshes lastHosts(), so follow() sees a list without the second host.
    ws->link.FindHost();
    selection.follow(ws->link.lastHosts());
    EXPECT_EQ(selection.chosen(), QStringLiteral("SIM00002"));
    second.plug();
    // The first host was attached all along, yet the search opens the second, because its serial
    // is still the chosen one.
    EXPECT_EQ(ws->link.FindHost(), 1);
    EXPECT_EQ(ws->link.openHost()->path, second.deviceInfo().path);
    // The answer 0 would switch to the first host; the count staying at 1 shows that it was not
    // used.
    EXPECT_TRUE(selection.ensureChosen(answering(0)));
    EXPECT_EQ(asked, 1);
}

TEST_F(HostSelectionTest, AHostNamedByNodeOnlyIsAskedForAgainAfterAnUnplug) {
    // Without a serial the selection can only keep the node path, which does not identify the host
    // once it has been unplugged.
    second.setUsbSerial(QString());
    ASSERT_TRUE(selection.ensureChosen(answering(1)));
    EXPECT_EQ(selection.chosen(), second.deviceInfo().path);
    EXPECT_FALSE(selection.chosenBySerial());
    second.unplug();
    ws->link.setHostConnected(0);
    ws->link.FindHost();
    selection.follow(ws->link.lastHosts());
    EXPECT_TRUE(selection.chosen().isEmpty());
    // Back again: which one is asked anew.
    second.plug();
    // Although the second host is back on the desk, the old choice is gone, so the new answer 0
    // selects the first.
    EXPECT_TRUE(selection.ensureChosen(answering(0)));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(selection.chosen(), QStringLiteral("SIM00001"));
}

TEST_F(HostSelectionTest, ChoosingAnotherHostOpensItAtTheNextReport) {
    ASSERT_TRUE(selection.ensureChosen(answering(0)));
    ASSERT_TRUE(ReadVersion(*ws, nullptr));
    EXPECT_EQ(ws->link.openHost()->path, first.deviceInfo().path);
    // chooseAmong asks even though a host is already chosen, and passes that host's index as the
    // current one, here 0. The open host changes with the next command.
    ASSERT_TRUE(selection.chooseAmong(ws->link.attachedHosts(), answering(1)));
    EXPECT_EQ(offeredCurrent, 0);
    ASSERT_TRUE(ReadVersion(*ws, nullptr));
    EXPECT_EQ(ws->link.openHost()->path, second.deviceInfo().path);
    EXPECT_FALSE(second.written().empty());
}

}  // namespace
}  // namespace zarvo::test
