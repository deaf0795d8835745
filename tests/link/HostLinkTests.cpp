/*
 * Tests the link to the host against a scripted HID backend on virtual time: searching, opening,
 * reading, writing and recovery after a failure. FindHost goes through the listed devices, logs
 * five lines for each one it examines, and opens the host. ReadReport and WriteReport then use
 * that handle through ReplyReport and RequestReport, two 65-byte buffers. A failed transfer closes
 * the handle and clears the connected flag, and the next transfer begins with a new search. Many
 * checks compare the entire log, so both the number and the order of lines matter.
 */
#include "common/DataFiles.h"
#include "link/LinkFixture.h"
#include "link/Transact.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace zarvo::test {
namespace {

// Ends a search that went through the list without opening a host. The line break is part of the
// text.
const QString kClosingLine = QStringLiteral("列举HID设备完毕！\r\n");
const QString kReadTimeout = QStringLiteral("从设备读取数据超时，无法读取");
const QString kWriteTimeout = QStringLiteral("向设备写数据超时，无法写入");
const QString kOtherError = QStringLiteral("其他错误");

class FindHostTest : public LinkFixture {};

TEST_F(FindHostTest, NoDeviceLogsNothingAndKeepsTheFlag) {
    hid.unplug(hostDevice().path);
    EXPECT_EQ(link.FindHost(), 0);
    EXPECT_TRUE(log.lines.isEmpty());

    // With no device to examine the flag is not even cleared.
    link.setHostConnected(1);
    // The result is the flag itself. An empty list leaves the flag as it was, so a 1 set earlier
    // comes back although no host is there.
    EXPECT_EQ(link.FindHost(), 1);
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(FindHostTest, HostAloneLeavesFiveLinesAndConnects) {
    EXPECT_EQ(link.FindHost(), 1);
    EXPECT_EQ(log.lines, QStringList({QStringLiteral("Lumaro"), QStringLiteral("Zarvo 双面语音屏"),
                                      QStringLiteral("0X0483"), QStringLiteral("0X1234"),
                                      QStringLiteral("256")}));
    EXPECT_EQ(link.HostConnected(), 1);
    EXPECT_TRUE(link.readHandleOpen());
    // The lengths count the report ID byte: 64 bytes of content and one for the ID.
    EXPECT_EQ(link.InputReportLength, 65);
    EXPECT_EQ(link.OutputReportLength, 65);
}

TEST_F(FindHostTest, HostThirdLeavesFifteenLinesWithoutClosingLine) {
    // The second argument is the place in the list. Both devices go in front of the host, so the
    // search has to pass them before it finds it.
    hid.plug(keyboard(), 0);
    hid.plug(mouse(), 1);
    EXPECT_EQ(link.FindHost(), 1);
    EXPECT_EQ(log.lines,
              deviceLines(keyboard()) + deviceLines(mouse()) + deviceLines(hostDevice()));
    // The other devices are only looked at, never opened.
    EXPECT_EQ(hid.opened(), QStringList{hostDevice().path});
    // The serial string of the host opened, from the enumeration (it names its backups).
    EXPECT_EQ(link.hostSerialNumber(), QStringLiteral("ZV0042"));
}

TEST_F(FindHostTest, HostAbsentWithTwoOthersEndsWithClosingLine) {
    hid.unplug(hostDevice().path);
    hid.plug(keyboard());
    hid.plug(mouse());
    link.setHostConnected(1);
    EXPECT_EQ(link.FindHost(), 0);
    // Two devices with five lines each, and the closing line. Unlike an empty list, a list with
    // devices in it clears the flag that was set above.
    ASSERT_EQ(log.lines.size(), 11);
    EXPECT_EQ(log.lines.mid(0, 10), deviceLines(keyboard()) + deviceLines(mouse()));
    EXPECT_EQ(log.lines.last(), kClosingLine);
    EXPECT_EQ(link.HostConnected(), 0);
    EXPECT_TRUE(hid.opened().isEmpty());
}

TEST_F(FindHostTest, SameVendorOtherProductIsLoggedNotTaken) {
    hid.unplug(hostDevice().path);
    hid.plug(otherProductOfVendor());
    EXPECT_EQ(link.FindHost(), 0);
    EXPECT_EQ(
        log.lines.mid(0, 5),
        (QStringList{QStringLiteral("STMicroelectronics"), QStringLiteral("Custom HID"),
                     QStringLiteral("0X0483"), QStringLiteral("0X5750"), QStringLiteral("512")}));
    // Five lines for the device and the closing line. The vendor ID alone does not make a host:
    // the product ID must match as well.
    EXPECT_EQ(log.lines.size(), 6);
    EXPECT_FALSE(link.readHandleOpen());
    EXPECT_TRUE(hid.opened().isEmpty());

    hid.plug(hostDevice());
    log.lines.clear();
    EXPECT_EQ(link.FindHost(), 1);
    // The other product is examined again before the host is reached, which makes two times five
    // lines. A match leaves out the closing line.
    EXPECT_EQ(log.lines.size(), 10);
}

// A device chooses its own strings: escape sequences that set a terminal's title or clear the
// screen, forged log lines, a string far past a descriptor's 126 units. None of it reaches the
// log or the host's facts (the support log, the backups' names) as sent.
TEST_F(FindHostTest, ADevicesOwnStringsArePrintableAndCutToADescriptorsLength) {
    // The mark that takes the place of a control character, one for one, so the length of the text
    // does not change.
    const QString bad = QString(QChar::ReplacementCharacter);
    hid.unplug(hostDevice().path);
    HidDeviceInfo hostile = hostDevice();
    hostile.manufacturer = QStringLiteral("\x1b]0;owned\x07Lumaro");
    hostile.product = QStringLiteral("\x1b[2J\x1b[HZarvo\r\n列举HID设备完毕！");
    // Holds a control character above 0x7F, to show that not just the ASCII ones are replaced.
    // With 303 characters it is also far too long.
    hostile.serialNumber = QStringLiteral("ZV\x9b") + QString(300, QLatin1Char('9'));
    HidDeviceInfo keyboardSendingMuch = keyboard();
    keyboardSendingMuch.product = QString(100000, QLatin1Char('K'));
    hid.plug(keyboardSendingMuch);
    hid.plug(hostile);

    EXPECT_EQ(link.FindHost(), 1);
    ASSERT_EQ(log.lines.size(), 10);
    EXPECT_EQ(log.lines[1], QString(126, QLatin1Char('K')));
    // ESC and BEL are each replaced, while the printable rest of the sequence stays. Without its
    // ESC a terminal shows it as plain text.
    EXPECT_EQ(log.lines[5], bad + "]0;owned" + bad + "Lumaro");
    EXPECT_EQ(log.lines[6], bad + "[2J" + bad + "[HZarvo" + bad + bad + "列举HID设备完毕！");
    for (const QString& line : log.lines) {
        // Each line is checked for its length and for control characters, so a line break within a
        // device's string cannot pass for a second log line.
        EXPECT_LE(line.size(), 126);
        for (const QChar c : line)
            EXPECT_NE(c.category(), QChar::Other_Control) << line.toStdString();
    }
    // The cut at 126 counts the replaced character: 2 for "ZV", 1 for the mark and 123 nines.
    const QString serial = QStringLiteral("ZV") + bad + QString(123, QLatin1Char('9'));
    EXPECT_EQ(link.hostSerialNumber(), serial);
    ASSERT_TRUE(link.openHost().has_value());
    // The facts kept about the open host are the cleaned strings as logged, not those the device
    // sent.
    EXPECT_EQ(link.openHost()->manufacturer, log.lines[5]);
    EXPECT_EQ(link.openHost()->product, log.lines[6]);
    EXPECT_EQ(link.openHost()->serialNumber, serial);
}

TEST_F(FindHostTest, RefusedOpenIsToldOncePerPlugIn) {
    const QString path = hostDevice().path;
    hid.refuseOpen(path + QStringLiteral(": Permission denied"));
    // The search is repeated while the host stays refused, as a timer would do. Three searches may
    // show one box between them, or the user would get a new one with each pass.
    for (int second = 0; second < 3; ++second) EXPECT_EQ(link.FindHost(), 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    const Shown& box = prompter.shown.front();
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("无法打开通信端口\n")));
    EXPECT_TRUE(box.text.contains(path));
    EXPECT_TRUE(box.text.contains(QStringLiteral("res/70-zarvo-host.rules")));
    EXPECT_EQ(box.title, kAppTitle);
    EXPECT_EQ(box.icon, MsgIcon::None);
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    // The link remembers the node it could not open. That is how a later search knows the user has
    // been told about it.
    EXPECT_EQ(link.lastOpenFailureNode(), path);
    // The search stops at the box: the host's five lines, no closing line.
    EXPECT_EQ(log.lines.mid(0, 5), deviceLines(hostDevice()));
    EXPECT_FALSE(log.lines.contains(kClosingLine));

    hid.unplug(path);
    // A search that no longer sees the node forgets the failure. Without this search between
    // unplugging and plugging in, the link would not notice the change and would stay silent.
    link.FindHost();
    EXPECT_TRUE(link.lastOpenFailureNode().isEmpty());
    hid.plug(hostDevice());
    link.FindHost();
    link.FindHost();
    // The new plug-in brought one more box on its first search and none on the second.
    EXPECT_EQ(prompter.shown.size(), 2u);

    // An empty text ends the refusal. The host then opens, the remembered node is cleared and no
    // further box appears.
    hid.refuseOpen({});
    EXPECT_EQ(link.FindHost(), 1);
    EXPECT_TRUE(link.lastOpenFailureNode().isEmpty());
    EXPECT_EQ(prompter.shown.size(), 2u);
}

// The box says why the host cannot be opened: no access names the node and how to install the
// shipped rule (never the system's words); any other reason gives the system's own words and
// no udev hint.
struct OpenFailureCase {
    const char* name;
    OpenFailure kind;
    const char* reason;  // what the backend says
    const char* rule;    // where the shipped rule lies
    const char* text;    // the box, after its heading
};

// Built on the link fixture and a parameter, so each case starts with a link that has not yet
// reported any failure.
class OpenFailureTest : public LinkFixture,
                        public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(OpenFailureTest, TheBoxSaysWhy) {
    const OpenFailureCase& c = GetParam();
    // The rule's path has to be set before the search, because the box with the install command is
    // shown during it.
    link.setUdevRule(QString::fromUtf8(c.rule));
    hid.refuseOpen(QString::fromUtf8(c.reason), c.kind);
    EXPECT_EQ(link.FindHost(), 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("无法打开通信端口\n") + QString::fromUtf8(c.text));
    EXPECT_EQ(link.lastOpenFailureNode(), hostDevice().path);
}

// What a Denied box advises depends on where the rule lies. A rule outside the system's folder, in
// a home or source folder, must first be copied to /etc/udev/rules.d. One under
// /usr/lib/udev/rules.d is in place already, so the box leaves out the copying and asks for a
// reload. The Refused cases also have a rule set, which shows that the box then leaves it out.
INSTANTIATE_TEST_SUITE_P(
    Reasons, OpenFailureTest,
    ::testing::Values(
        OpenFailureCase{
            "NoAccessRuleOfAUserInstall", OpenFailure::Denied,
            "Failed to open a device with path '/dev/hidraw2': Permission denied",
            "/home/ana/.local/lib/udev/rules.d/70-zarvo-host.rules",
            "没有权限访问设备 /dev/hidraw2。\n"
            "请安装随程序提供的 udev 规则 "
            "/home/ana/.local/lib/udev/rules.d/70-zarvo-host.rules，然后重新插入主机：\n"
            "sudo install -m 644 /home/ana/.local/lib/udev/rules.d/70-zarvo-host.rules "
            "/etc/udev/rules.d/\n"
            "sudo udevadm control --reload-rules && sudo udevadm trigger"},
        OpenFailureCase{
            "NoAccessRuleOfTheSourceTree", OpenFailure::Denied, "EACCES",
            "/src/zarvo/res/70-zarvo-host.rules",
            "没有权限访问设备 /dev/hidraw2。\n"
            "请安装随程序提供的 udev 规则 /src/zarvo/res/70-zarvo-host.rules，"
            "然后重新插入主机：\n"
            "sudo install -m 644 /src/zarvo/res/70-zarvo-host.rules /etc/udev/rules.d/\n"
            "sudo udevadm control --reload-rules && sudo udevadm trigger"},
        OpenFailureCase{"NoAccessRuleOfThePackage", OpenFailure::Denied, "EPERM",
                        "/usr/lib/udev/rules.d/70-zarvo-host.rules",
                        "没有权限访问设备 /dev/hidraw2。\n"
                        "udev 规则 /usr/lib/udev/rules.d/70-zarvo-host.rules 已安装，"
                        "请让 udev 重新读取规则，然后重新插入主机：\n"
                        "sudo udevadm control --reload-rules && sudo udevadm trigger"},
        OpenFailureCase{"Busy", OpenFailure::Refused,
                        "Failed to open a device with path '/dev/hidraw2': Device or resource busy",
                        "/usr/lib/udev/rules.d/70-zarvo-host.rules",
                        "设备 /dev/hidraw2 无法打开：Failed to open a device with path "
                        "'/dev/hidraw2': Device or resource busy"},
        OpenFailureCase{"OtherError", OpenFailure::Refused, "Input/output error",
                        "/usr/lib/udev/rules.d/70-zarvo-host.rules",
                        "设备 /dev/hidraw2 无法打开：Input/output error"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a rule named, the box names the one shipped with the program: from the build folder,
// the source tree's.
TEST_F(FindHostTest, NoAccessNamesTheShippedRule) {
    // Finds the rule the way the program would, from the folder of the running executable, so the
    // test does not depend on where the tree was built.
    const QString rule =
        findUdevRule(DataLayout::forExecutable(QCoreApplication::applicationDirPath()));
    ASSERT_FALSE(rule.isEmpty());
    EXPECT_TRUE(QFileInfo(rule).isFile()) << rule.toStdString();
    hid.refuseOpen(QStringLiteral("Permission denied"));
    link.FindHost();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral("sudo install -m 644 ") + rule +
                                                QStringLiteral(" /etc/udev/rules.d/")));
}

// A node that went away between the list and the open is no missing udev rule: no box, the
// backend's reason in the log, and the search goes on to the devices after it. Beside another
// host, the vanished one is the one named (several hosts are never opened unnamed), and the
// other is not taken in its place.
struct VanishedNodeCase {
    const char* name;
    bool secondHost;  // another host is listed after the vanished one
};

// Each case runs the same search, with or without a second host listed after the one that
// vanishes.
class VanishedNodeTest : public LinkFixture,
                         public ::testing::WithParamInterface<VanishedNodeCase> {};

TEST_P(VanishedNodeTest, IsPassedOverWithoutTheRuleMessage) {
    HidDeviceInfo second = hostDevice();
    second.path = QStringLiteral("/dev/hidraw7");
    if (GetParam().secondHost) {
        hid.plug(second);
        // With two hosts a name is needed, or the search would stop at the ambiguity and never try
        // to open the vanished one.
        link.chooseDevice(hostDevice().path);
    }
    // The node is still in the list but gone when it is opened, which a plain unplug before the
    // search could not show.
    hid.vanishBeforeOpen(hostDevice().path);

    const int found = link.FindHost();

    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(link.lastOpenFailureNode().isEmpty());
    QStringList expected = deviceLines(hostDevice());
    // The reason comes right after the host's own five lines. The search then goes on to the
    // second host, if there is one, and ends with the closing line.
    expected << hostDevice().path + QStringLiteral(": No such file or directory");
    if (GetParam().secondHost) expected << deviceLines(second);
    expected << kClosingLine;
    EXPECT_EQ(found, 0);
    EXPECT_FALSE(link.readHandleOpen());
    // The list of opens records attempts, so the vanished node appears in it although no handle
    // came of it. The second host does not appear.
    EXPECT_EQ(hid.opened(), QStringList{hostDevice().path});
    EXPECT_EQ(log.lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Open, VanishedNodeTest,
                         ::testing::Values(VanishedNodeCase{"Alone", false},
                                           VanishedNodeCase{"SecondHostAfterIt", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both report buffers hold 65 bytes, ID byte included.
struct ReportLengthCase {
    // The report lengths a device states, and whether the link accepts them.
    const char* name;
    int input;
    int output;
    bool taken;
};

class DeviceReportLengthTest : public LinkFixture,
                               public ::testing::WithParamInterface<ReportLengthCase> {};

TEST_P(DeviceReportLengthTest, LengthsComeFromTheDeviceUpTo65Bytes) {
    const ReportLengthCase& c = GetParam();
    hid.setReportLengths(c.input, c.output);
    if (!c.taken) {
        EXPECT_EQ(link.FindHost(), 0);
        EXPECT_FALSE(link.readHandleOpen());
        // The host's five lines, the refusal and the closing line. The device counts as not found,
        // so the search ends as it does without a match.
        ASSERT_EQ(log.lines.size(), 7);
        EXPECT_EQ(log.lines[5],
                  QStringLiteral("设备 /dev/hidraw2 的报告长度（输入 %1 字节，输出 %2 "
                                 "字节）超出 65 字节的报告缓冲区，不予连接")
                      .arg(c.input)
                      .arg(c.output));
        EXPECT_EQ(log.lines[6], kClosingLine);
        // The refused lengths are not taken over: both fields keep 65, the size of the buffers.
        EXPECT_EQ(link.InputReportLength, 65);
        EXPECT_EQ(link.OutputReportLength, 65);
        return;
    }
    ASSERT_EQ(link.FindHost(), 1);
    EXPECT_EQ(link.InputReportLength, c.input);
    EXPECT_EQ(link.OutputReportLength, c.output);
    queueReply(0xC5, QByteArray("V1.0"));
    log.lines.clear();
    ASSERT_EQ(link.ReadReport(), 1);
    // Two hex digits for each byte: an input length of 33 gives 2 + 66 = 68 characters. The log
    // shows as many bytes as the device's report has, not the whole buffer.
    EXPECT_EQ(log.lines.last().size(), 2 + 2 * c.input);  // "读:" and the input report
    ASSERT_EQ(link.WriteReport(), 1);
    EXPECT_EQ(log.lines.last().size(), 2 + 2 * c.output);
    ASSERT_EQ(hid.written().size(), 1u);
}

// Lengths of 1 to 65 fit. A single byte more in one direction is enough to refuse the device, and
// so is an input length of 0, since no reply could be read from it.
INSTANTIATE_TEST_SUITE_P(Lengths, DeviceReportLengthTest,
                         ::testing::Values(ReportLengthCase{"InputOversize", 129, 65, false},
                                           ReportLengthCase{"OutputOneTooMany", 65, 66, false},
                                           ReportLengthCase{"NoInput", 0, 65, false},
                                           ReportLengthCase{"Short", 33, 17, true},
                                           ReportLengthCase{"Full", 65, 65, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class TransportTest : public LinkFixture {};

TEST_F(TransportTest, SilentHostTimesOutAfterFiveSeconds) {
    connect();
    const qint64 start = clock.nowMs();
    EXPECT_EQ(link.ReadReport(), 0);
    // On virtual time the wait can be checked to the millisecond, and the test itself does not
    // take five seconds.
    EXPECT_EQ(clock.nowMs() - start, 5000);
    EXPECT_EQ(log.lines, QStringList{kReadTimeout});
    // A timeout is treated like a lost host: the flag is cleared and the handle closed, so the
    // next transfer starts with a search.
    EXPECT_EQ(link.HostConnected(), 0);
    EXPECT_FALSE(link.readHandleOpen());
    // The read waited once, on the device, and never passed the window's event loop: the link
    // runs on a thread of its own in the window.
    EXPECT_EQ(clock.pumpCount, 0);
}

// When the reply arrives after the read begins, and whether the read still gets it.
struct ReplyDelayCase {
    int delayMs;
    bool read;
};

class ReplyDelayTest : public LinkFixture, public ::testing::WithParamInterface<ReplyDelayCase> {};

TEST_P(ReplyDelayTest, ReplyIsReadWithinFiveSeconds) {
    connect();
    queueReply(0xC1, {}, GetParam().delayMs);
    const qint64 start = clock.nowMs();
    if (GetParam().read) {
        EXPECT_EQ(link.ReadReport(), 1);
        // The read returns as soon as the reply is there and does not wait out its limit.
        EXPECT_EQ(clock.nowMs() - start, GetParam().delayMs);
        // The seven bytes of the frame make 14 digits, and the 58 unused bytes 116 zeros: 130
        // digits for the 65 bytes.
        EXPECT_EQ(log.lines, QStringList{QStringLiteral("读:0055AA02C1003C") + QString(116, '0')});
    } else {
        EXPECT_EQ(link.ReadReport(), 0);
        EXPECT_EQ(clock.nowMs() - start, 5000);
        EXPECT_EQ(log.lines, QStringList{kReadTimeout});
        // The late reply stays queued in the device. The read gave up before it came and did not
        // consume it.
        EXPECT_EQ(hid.pendingReplyCount(), 1);
    }
}

// The limit is inclusive: a reply at exactly 5000 ms is read, one a millisecond later is not.
INSTANTIATE_TEST_SUITE_P(Limit, ReplyDelayTest,
                         ::testing::Values(ReplyDelayCase{0, true}, ReplyDelayCase{5000, true},
                                           ReplyDelayCase{5001, false}));

TEST_F(TransportTest, ReadWhileDisconnectedSearchesFirst) {
    // No connect() here: the read itself has to find and open the host before it can fetch this
    // reply.
    queueReply(0xC7, bytes({0x12, 0x3A, 0xBF}));
    EXPECT_EQ(link.ReadReport(), 1);
    ASSERT_EQ(log.lines.size(), 6);
    EXPECT_EQ(log.lines.mid(0, 5), deviceLines(hostDevice()));
    EXPECT_TRUE(log.lines[5].startsWith(QStringLiteral("读:0055AA02C703123ABF")));
    // The data of a reply starts at index 6, after report ID, start mark, direction, command and
    // length.
    EXPECT_EQ(link.ReplyReport[6], 0x12);
}

TEST_F(TransportTest, ReadOnClosedHandleFailsQuietly) {
    connect();
    link.CloseHost();
    // The empty log shows that this read did not search for the host again, though its handle was
    // closed. The failure clears the flag, so a later transfer can search.
    EXPECT_EQ(link.ReadReport(), 0);
    EXPECT_EQ(link.HostConnected(), 0);
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(TransportTest, WriteZeroesTheReplyBufferAndSetsReportId) {
    connect();
    // Leftovers of an earlier reply. The write must clear them, or they could be taken for the
    // answer to the new request.
    link.ReplyReport.fill(0x77);
    link.RequestReport.fill(0);
    // A wrong report ID put there on purpose: the write replaces it with 0 before the report goes
    // out and before it is logged.
    link.RequestReport[0] = 0x05;
    link.RequestReport[1] = 0x55;
    EXPECT_EQ(link.WriteReport(), 1);
    EXPECT_TRUE(std::all_of(link.ReplyReport.begin(), link.ReplyReport.end(),
                            [](quint8 b) { return b == 0; }));
    ASSERT_EQ(hid.written().size(), 1u);
    EXPECT_EQ(hid.written()[0][0], 0x00);
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("写:0055") + QString(126, '0')});
}

// A device gone from under an open handle: the read or write fails (-1). "其他错误" is logged
// as it is; the device's own reason follows on a line of its own when it gives one.
struct DeviceFailureCase {
    // One failing transfer: its direction and the text the device gives for it, which may be
    // empty.
    const char* name;
    bool write;
    const char* reason;
};

class DeviceFailureTest : public LinkFixture,
                          public ::testing::WithParamInterface<DeviceFailureCase> {};

TEST_P(DeviceFailureTest, OtherErrorIsFollowedByTheDevicesReason) {
    const QString reason = QString::fromUtf8(GetParam().reason);
    connect();
    hid.setFailureText(reason);
    // The device goes while the handle stays open, so the link learns of it from the failed
    // transfer and not from a search.
    hid.unplug(hostDevice().path);

    QStringList expected{kOtherError};
    if (!reason.isEmpty()) expected << reason;
    if (GetParam().write) {
        link.setRequest(makePayload(cmd::kReadVersion));
        EXPECT_EQ(link.WriteReport(), 0);
        // A failed write still logs its request, after the error lines. A failed read has no
        // report to show and logs none.
        expected << QStringLiteral("写:0055AA01C50039") + QString(116, '0');
    } else {
        EXPECT_EQ(link.ReadReport(), 0);
    }
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(link.HostConnected(), 0);
    EXPECT_FALSE(link.readHandleOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, DeviceFailureTest,
    ::testing::Values(DeviceFailureCase{"ReadWithoutReason", false, ""},
                      DeviceFailureCase{
                          "ReadWithReason", false,
                          "hid_read_timeout: unexpected poll error (device disconnected)"},
                      DeviceFailureCase{"WriteWithoutReason", true, ""},
                      DeviceFailureCase{"WriteWithReason", true, "hid_write: No such device"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransportTest, RemovalHandledDuringReadDropsTheReadLine) {
    connect();
    // The reply is due at 1000 ms, well after the flag is cleared at 500 ms, so the removal falls
    // within the wait.
    queueReply(0xC5, QByteArray("V1.0"), 1000);
    // The window's removal handling runs on its own thread while the link's thread waits.
    clock.onSleep = [&](qint64 now) {
        if (now >= 500) link.setHostConnected(0);
    };
    // The flag is looked at again once the report is in. If it was cleared during the wait, the
    // read counts as failed and its line is not logged.
    EXPECT_EQ(link.ReadReport(), 0);
    EXPECT_TRUE(log.lines.isEmpty());
    // The report itself did arrive; only the flag was cleared by the window.
    EXPECT_EQ(link.ReplyReport[4], 0xC5);
}

TEST_F(TransportTest, PollReportCopiesWithoutBlockingOrLogging) {
    connect();
    const qint64 start = clock.nowMs();
    EXPECT_FALSE(link.pollReport());
    // With no report waiting the poll returns at once: no virtual time has passed.
    EXPECT_EQ(clock.nowMs(), start);
    queueReply(0x5A, bytes({0xDC, 0x85, 0x3E, 0x13, 0x00, 0x4D, 0x3A}));
    EXPECT_TRUE(link.pollReport());
    // The report lands in ReplyReport as with a normal read; index 5 holds the length of its data,
    // here 7.
    EXPECT_EQ(link.ReplyReport[5], 7);
    EXPECT_TRUE(IsValidReply(link.ReplyReport));
    EXPECT_TRUE(log.lines.isEmpty());

    hid.unplug(hostDevice().path);
    // A poll that finds the device gone closes the handle and clears the flag, but writes nothing
    // about it to the log.
    EXPECT_FALSE(link.pollReport());
    EXPECT_EQ(link.HostConnected(), 0);
    EXPECT_FALSE(link.readHandleOpen());
}

// The host was pulled out a moment ago; the window has not yet handled the removal.
struct UnhandledRemovalCase {
    // The two ways in which a write to a host that was just removed can go wrong, with the error
    // line each leaves.
    const char* name;
    bool slowWrite;  // the write hangs rather than fails
    const char* errorLine;
};

class UnhandledRemovalTest : public LinkFixture,
                             public ::testing::WithParamInterface<UnhandledRemovalCase> {};

TEST_P(UnhandledRemovalTest, WriteFailsLogsErrorThenRequest) {
    connect();
    if (GetParam().slowWrite) {
        // The device stays listed but does not take the write in time, which leads to the timeout
        // line instead of the general error.
        hid.setSlowWrites(true);
    } else {
        hid.unplug(hostDevice().path);
    }
    const qint64 start = clock.nowMs();
    EXPECT_EQ(Transact(link, view, makePayload(cmd::kReadVersion), true), 0);
    // A hanging write must be given up within the write limit. The scripted device hangs one
    // millisecond past that limit, so 31 ms leaves room for a limit of 30.
    EXPECT_LE(clock.nowMs() - start, 31);
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_EQ(log.lines[0], QString::fromUtf8(GetParam().errorLine));
    // The request is logged after the error and in full, although it never reached the device.
    EXPECT_EQ(log.lines[1], QStringLiteral("写:0055AA01C50039") + QString(116, '0'));
    EXPECT_EQ(link.HostConnected(), 0);
    EXPECT_FALSE(link.readHandleOpen());
    EXPECT_TRUE(hid.written().empty());
    // The link reports the failure in the log; the box for the user comes from Transact, once for
    // the failed request.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("设备未连接，请连接设备！"));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("失败1"));
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::None);
}

INSTANTIATE_TEST_SUITE_P(Removal, UnhandledRemovalTest,
                         ::testing::Values(UnhandledRemovalCase{"Gone", false, "其他错误"},
                                           UnhandledRemovalCase{"Hangs", true,
                                                                "向设备写数据超时，无法写入"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A write the device takes only in part did not deliver the request.
struct ShortWriteCase {
    const char* name;
    // How many of the report's 65 bytes the device accepts.
    int taken;
};

class ShortWriteTest : public LinkFixture, public ::testing::WithParamInterface<ShortWriteCase> {};

TEST_P(ShortWriteTest, FailsLikeAnyOtherWriteError) {
    connect();
    hid.setShortWrites(GetParam().taken);
    link.setRequest(makePayload(cmd::kReadVersion));
    EXPECT_EQ(link.WriteReport(), 0);
    // The log is the same as for a write that failed outright, without a separate line for the
    // missing bytes.
    EXPECT_EQ(log.lines,
              QStringList({kOtherError, QStringLiteral("写:0055AA01C50039") + QString(116, '0')}));
    EXPECT_EQ(link.HostConnected(), 0);
    EXPECT_FALSE(link.readHandleOpen());
}

// Even 64 of 65 bytes is a failure. The other end of the range is the report ID alone, which
// carries nothing of the request.
INSTANTIATE_TEST_SUITE_P(Writes, ShortWriteTest,
                         ::testing::Values(ShortWriteCase{"OneByteShort", 64},
                                           ShortWriteCase{"ReportIdOnly", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A frame goes at once: no pass of the window's event loop (here a repaint of 3 ms) comes
// between the call and the write, so a paced frame is never pushed later.
class FrameWriteTest : public LinkFixture {};

TEST_F(FrameWriteTest, FrameIsWrittenWithoutAPassOfTheEventLoopFirst) {
    connect();
    // Moves the clock off its start, so that the time noted for the write below cannot be mistaken
    // for an unset value.
    clock.advance(100);
    int pumpsBeforeWrite = 0;
    clock.onPump = [&](qint64) {
        // Counts the passes made while nothing has been written yet. Each one costs 3 ms, so a
        // pass before the write would also show in the recorded time.
        if (hid.written().empty()) ++pumpsBeforeWrite;
        clock.advance(3);
    };
    const QByteArray payload = makePayload(cmd::kWriteSerial, bytes({0, 0, 1}));
    ASSERT_EQ(SendFrame(link, payload), 1);
    EXPECT_EQ(pumpsBeforeWrite, 0);
    // The write time is kept in microseconds: a frame sent at 100 ms gives 100000. One pass of the
    // event loop before it would have made this 103000.
    EXPECT_EQ(link.lastWriteUs(), 100 * 1000);
    ASSERT_EQ(hid.written().size(), 1u);
    Report expected{};
    expected[1] = 0x55;
    expected[2] = 0xAA;
    // The payload starts at index 3, after report ID and start mark. The rest of the report must
    // be zero, so nothing of an earlier request may remain in it.
    std::copy(payload.begin(), payload.end(), expected.begin() + 3);
    EXPECT_EQ(hid.written()[0], expected);
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("写:") + hexBytes(expected.data(), 65)});
}

TEST_F(TransportTest, TimeLimitsAreTheBackendsSettings) {
    // The first value limits a read and the second a write, both in milliseconds. They are set
    // before connecting.
    hid.setTimeouts({250, 7});
    connect();
    qint64 start = clock.nowMs();
    EXPECT_EQ(link.ReadReport(), 0);
    EXPECT_EQ(clock.nowMs() - start, 250);
    EXPECT_EQ(log.lines, QStringList{kReadTimeout});

    // The scripted device hangs one millisecond past the limit it is given.
    connect();
    hid.setSlowWrites(true);
    start = clock.nowMs();
    link.setRequest(makePayload(cmd::kReadVersion));
    EXPECT_EQ(link.WriteReport(), 0);
    // The limit of 7 ms and the one millisecond by which the scripted device overruns it.
    EXPECT_EQ(clock.nowMs() - start, 8);
    EXPECT_EQ(log.lines.first(), kWriteTimeout);
}

TEST_F(TransportTest, WriteAfterHandledRemovalSearchesAndWritesNothing) {
    // The keyboard gives the search something to examine. With an empty list it would log nothing,
    // and the log could not show that a search took place.
    hid.plug(keyboard());
    connect();
    hid.unplug(hostDevice().path);
    link.setHostConnected(0);  // what the window's removal handling does
    EXPECT_EQ(Transact(link, view, makePayload(cmd::kReadVersion), true), 0);
    // After the search there is no line for the request: without a host the write is not
    // attempted, unlike one that fails on an open handle.
    EXPECT_EQ(log.lines, deviceLines(keyboard()) << kClosingLine);
    EXPECT_TRUE(hid.written().empty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("失败1"));
}

TEST_F(TransportTest, UnplugAfterFrameCutsTheTransfer) {
    connect();
    // The device takes two reports and is gone before the third, so a transfer breaks off at a
    // known frame.
    hid.unplugAfterWrites(hostDevice().path, 2);
    const QByteArray payload = makePayload(cmd::kWriteSerial, bytes({0, 0, 1}));
    EXPECT_EQ(Transact(link, view, payload, false), 1);
    EXPECT_EQ(Transact(link, view, payload, false), 1);
    EXPECT_EQ(Transact(link, view, payload, false), 0);
    // The third frame was not delivered, and the two before it remain recorded as received.
    EXPECT_EQ(hid.written().size(), 2u);
    EXPECT_TRUE(hid.enumerate().empty());
    EXPECT_TRUE(log.lines.contains(kOtherError));
    EXPECT_EQ(link.HostConnected(), 0);
}

TEST_F(TransportTest, ReconnectsSilentlyAfterAFailedRead) {
    connect();
    // No reply is queued, so this read times out. It closes the handle and leaves the link
    // disconnected while the host is still plugged in.
    EXPECT_EQ(link.ReadReport(), 0);
    queueReply(0xC5, QByteArray("V1.0"));
    log.lines.clear();
    EXPECT_EQ(Transact(link, view, makePayload(cmd::kReadVersion), true), 1);
    // Five lines from the new search, one for the request and one for the reply. The caller sees a
    // normal success and does not have to reconnect itself.
    ASSERT_EQ(log.lines.size(), 7);
    EXPECT_EQ(log.lines.mid(0, 5), deviceLines(hostDevice()));
    EXPECT_TRUE(log.lines[5].startsWith(QStringLiteral("写:")));
    EXPECT_TRUE(log.lines[6].startsWith(QStringLiteral("读:0055AA02C504")));
    // The timed-out handle was closed and the host opened anew.
    EXPECT_EQ(hid.opened(), QStringList({hostDevice().path, hostDevice().path}));
}

}  // namespace
}  // namespace zarvo::test
