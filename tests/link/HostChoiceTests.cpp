/*
 * Checks which of several attached hosts the link opens and how hosts are named to the user. The
 * first half tests plain functions over device lists: chooseHost picks an index or says why not,
 * nameHosts finds a name for each host, choiceStillHolds decides whether an earlier choice stays
 * in force. The second half puts the same rules behind a link with a keyboard and two hosts. There
 * chooseDevice sets the wanted name, FindHost applies it, and lastChoice and lastHosts tell
 * afterwards what the search saw.
 */
#include "link/HostChoice.h"
#include "link/LinkFixture.h"

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

// Fills in path, IDs and serial number; the other fields keep their defaults.
HidDeviceInfo host(const char* node, const char* serial) {
    HidDeviceInfo h;
    h.path = QString::fromLatin1(node);
    h.vendorId = 0x0483;
    h.productId = 0x1234;
    h.serialNumber = QString::fromLatin1(serial);
    return h;
}

const HidDeviceInfo kA = host("/dev/hidraw2", "ZV0001");
const HidDeviceInfo kB = host("/dev/hidraw5", "ZV0002");
const HidDeviceInfo kNoSerial = host("/dev/hidraw7", "");
// Two devices with the same serial number but different nodes, so that the serial cannot tell them
// apart.
const HidDeviceInfo kTwinOne = host("/dev/hidraw8", "SAME");
const HidDeviceInfo kTwinTwo = host("/dev/hidraw9", "SAME");

using Outcome = HostChoice::Outcome;

// One call of chooseHost: the list and the wanted name go in, outcome and index come out. The
// index counts within hosts and is -1 unless the outcome is Chosen.
struct ChoiceCase {
    const char* what;
    std::vector<HidDeviceInfo> hosts;
    QString wanted;
    Outcome outcome;
    int index;
};

class HostChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(HostChoiceTest, PicksTheHostTheNameGivesOrRefuses) {
    const ChoiceCase& c = GetParam();
    const HostChoice choice = chooseHost(c.hosts, c.wanted);
    EXPECT_EQ(choice.outcome, c.outcome) << c.what;
    EXPECT_EQ(choice.index, c.index) << c.what;
}

// An empty name means no wish: one host is then taken, two are ambiguous. A given name must match
// one host exactly, by serial or by node. If it matches none, or a serial shared by two, the
// result is NotFound even when a lone host is attached, so a user who named a host never gets
// another one.
INSTANTIATE_TEST_SUITE_P(
    Rules, HostChoiceTest,
    ::testing::Values(
        ChoiceCase{"no host, none named", {}, {}, Outcome::NoHost, -1},
        ChoiceCase{"no host, one named", {}, QStringLiteral("ZV0001"), Outcome::NoHost, -1},
        ChoiceCase{"a lone host is taken as ever", {kB}, {}, Outcome::Chosen, 0},
        ChoiceCase{"a lone host without serial too", {kNoSerial}, {}, Outcome::Chosen, 0},
        ChoiceCase{"two hosts, none named", {kA, kB}, {}, Outcome::Ambiguous, -1},
        ChoiceCase{"by serial", {kA, kB}, QStringLiteral("ZV0002"), Outcome::Chosen, 1},
        ChoiceCase{"by node", {kA, kB}, QStringLiteral("/dev/hidraw2"), Outcome::Chosen, 0},
        ChoiceCase{"a serial is matched exactly",
                   {kA, kB},
                   QStringLiteral("zv0002"),
                   Outcome::NotFound,
                   -1},
        ChoiceCase{
            "a serial not attached", {kA, kB}, QStringLiteral("ZV0003"), Outcome::NotFound, -1},
        ChoiceCase{"a lone host that is not the one named",
                   {kA},
                   QStringLiteral("ZV0002"),
                   Outcome::NotFound,
                   -1},
        ChoiceCase{"equal serials name no host",
                   {kA, kTwinOne, kTwinTwo},
                   QStringLiteral("SAME"),
                   Outcome::NotFound,
                   -1},
        ChoiceCase{"equal serials: by node",
                   {kA, kTwinOne, kTwinTwo},
                   QStringLiteral("/dev/hidraw9"),
                   Outcome::Chosen,
                   2},
        ChoiceCase{"without serial: by node",
                   {kA, kNoSerial},
                   QStringLiteral("/dev/hidraw7"),
                   Outcome::Chosen,
                   1},
        ChoiceCase{"an empty serial is no name",
                   {kA, kNoSerial},
                   QStringLiteral(""),
                   Outcome::Ambiguous,
                   -1}));

TEST(HostNamesTest, SerialWhenItTellsTheHostApartNodeOtherwise) {
    // The two twins share a serial, so both fall back to their nodes, like the host that has none.
    const std::vector<NamedHost> named = nameHosts({kA, kNoSerial, kTwinOne, kTwinTwo});
    ASSERT_EQ(named.size(), 4u);
    EXPECT_EQ(named[0].name, QStringLiteral("ZV0001"));
    EXPECT_TRUE(named[0].bySerial);
    EXPECT_EQ(named[1].name, QStringLiteral("/dev/hidraw7"));
    EXPECT_FALSE(named[1].bySerial);
    EXPECT_EQ(named[2].name, QStringLiteral("/dev/hidraw8"));
    EXPECT_FALSE(named[2].bySerial);
    EXPECT_EQ(named[3].name, QStringLiteral("/dev/hidraw9"));
}

TEST(HostNamesTest, AChoiceBySerialFollowsItsHostOneByNodeEndsWithTheNode) {
    // Unplugged and plugged in again under another node.
    const HidDeviceInfo again = host("/dev/hidraw11", "ZV0001");
    // A choice by serial holds even while its host is absent from the list, as here with kB alone,
    // so it can apply again once the host is back.
    EXPECT_TRUE(choiceStillHolds(QStringLiteral("ZV0001"), true, {kB}));
    EXPECT_TRUE(choiceStillHolds(QStringLiteral("ZV0001"), true, {kB, again}));
    // A node name may be given to another device later, so this choice holds only while the node
    // is listed. In the next line it is gone and the choice ends with it.
    EXPECT_TRUE(choiceStillHolds(QStringLiteral("/dev/hidraw7"), false, {kA, kNoSerial}));
    EXPECT_FALSE(choiceStillHolds(QStringLiteral("/dev/hidraw7"), false, {kA}));
    EXPECT_FALSE(choiceStillHolds({}, false, {kA}));
}

TEST(HostNamesTest, TheListNamesEachHostsSerialAndNode) {
    EXPECT_EQ(hostListLines({kA, kNoSerial}),
              QStringList({QStringLiteral("序列号 ZV0001  节点 /dev/hidraw2"),
                           QStringLiteral("序列号 （无序列号）  节点 /dev/hidraw7")}));
}

// The link over two hosts of different serials beside a keyboard.
class TwoHostsTest : public LinkFixture {
protected:
    TwoHostsTest() {
        // The host that the fixture starts with is taken out first, because first() reuses its
        // path. The order of the plug calls is the order in which the search meets the devices.
        hid.unplug(hostDevice().path);
        hid.plug(keyboard());
        hid.plug(first());
        hid.plug(second());
    }
    static HidDeviceInfo first() {
        HidDeviceInfo h = hostDevice();
        h.serialNumber = QStringLiteral("ZV0001");
        return h;
    }
    // Differs from first() in both path and serial number, so either one can name it.
    static HidDeviceInfo second() {
        HidDeviceInfo h = hostDevice();
        h.path = QStringLiteral("/dev/hidraw6");
        h.serialNumber = QStringLiteral("ZV0002");
        return h;
    }
};

TEST_F(TwoHostsTest, NoneChosenOpensNeitherAndLogsEveryDevice) {
    // With two hosts and no name the search opens nothing, but it still logs each device and ends
    // with the closing line, as a search without a match does.
    EXPECT_EQ(link.FindHost(), 0);
    EXPECT_TRUE(hid.opened().isEmpty());
    EXPECT_EQ(log.lines, deviceLines(keyboard()) + deviceLines(first()) + deviceLines(second()) +
                             QStringList{QStringLiteral("列举HID设备完毕！\r\n")});
    EXPECT_EQ(link.lastChoice().outcome, HostChoice::Outcome::Ambiguous);
    ASSERT_EQ(link.lastHosts().size(), 2u);
    EXPECT_EQ(link.lastHosts()[1].serialNumber, QStringLiteral("ZV0002"));
    // A read or write made meanwhile goes nowhere.
    EXPECT_EQ(link.WriteReport(), 0);
    // The failed search left no open handle, so the request reached neither of the two hosts.
    EXPECT_TRUE(hid.written().empty());
}

TEST_F(TwoHostsTest, TheChosenHostIsOpenedBySerialOrNode) {
    link.chooseDevice(QStringLiteral("ZV0002"));
    EXPECT_EQ(link.FindHost(), 1);
    EXPECT_EQ(hid.opened(), QStringList{second().path});
    EXPECT_EQ(link.hostSerialNumber(), QStringLiteral("ZV0002"));
    // The first host was examined and passed over; no closing line after a match.
    EXPECT_EQ(log.lines, deviceLines(keyboard()) + deviceLines(first()) + deviceLines(second()));

    // The name may be a node as well as a serial. This search runs while the second host is still
    // open and changes over to the first.
    link.chooseDevice(first().path);
    log.lines.clear();
    EXPECT_EQ(link.FindHost(), 1);
    EXPECT_EQ(link.openHost()->path, first().path);
    EXPECT_EQ(link.hostSerialNumber(), QStringLiteral("ZV0001"));
}

TEST_F(TwoHostsTest, AChosenHostThatIsGoneIsNotReplacedByTheOther) {
    link.chooseDevice(QStringLiteral("ZV0002"));
    ASSERT_EQ(link.FindHost(), 1);
    hid.unplug(second().path);
    // Clears the flag by hand, as the removal handling would. The search that follows has to find
    // the host anew instead of relying on the old handle.
    link.setHostConnected(0);
    EXPECT_EQ(link.FindHost(), 0);
    EXPECT_FALSE(link.readHandleOpen());
    EXPECT_EQ(link.lastChoice().outcome, HostChoice::Outcome::NotFound);
    // The list still holds the one open from before the removal: the remaining host was not even
    // tried.
    EXPECT_EQ(hid.opened(), QStringList{second().path});
}

TEST_F(TwoHostsTest, AttachedHostsAreListedWithoutLoggingOrOpening) {
    // Gives the two hosts without the keyboard, in the order they were plugged in. It can be asked
    // at any time, as it leaves neither a log line nor an open handle.
    const std::vector<HidDeviceInfo> hosts = link.attachedHosts();
    ASSERT_EQ(hosts.size(), 2u);
    EXPECT_EQ(hosts[0].path, first().path);
    EXPECT_EQ(hosts[1].path, second().path);
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_TRUE(hid.opened().isEmpty());
}

}  // namespace
}  // namespace zarvo::test
