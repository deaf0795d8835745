#include "link/LinkFixture.h"
#include "link/Transact.h"

#include <algorithm>

namespace zarvo::test {
namespace {

const QString kClosingLine = QStringLiteral("列举HID设备完毕！\r\n");
const QString kReadTimeout = QStringLiteral("从设备读取数据超时，无法读取");
const QString kWriteTimeout = QStringLiteral("向设备写数据超时，无法写入");
const QString kOtherError = QStringLiteral("其他错误");

class FindHostTest : public LinkFixture {};

TEST_F(FindHostTest, NoDeviceLogsNothingAndKeepsTheFlag) {
    host.unplug();
    EXPECT_EQ(link.FindHost(), 0);
    EXPECT_TRUE(log.lines.isEmpty());

    // With no device to examine the flag is not even cleared.
    link.setHostConnected(1);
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
    EXPECT_EQ(link.InputReportLength, 65);
    EXPECT_EQ(link.OutputReportLength, 65);
}

TEST_F(FindHostTest, HostThirdLeavesFifteenLinesWithoutClosingLine) {
    host.setExtraDevices({EmulatedHost::foreignDevice(0), EmulatedHost::foreignDevice(1)}, 2);
    EXPECT_EQ(link.FindHost(), 1);
    const QStringList expected = deviceLines(EmulatedHost::foreignDevice(0)) +
                                 deviceLines(EmulatedHost::foreignDevice(1)) +
                                 deviceLines(EmulatedHost::hostInfo());
    EXPECT_EQ(log.lines, expected);
}

TEST_F(FindHostTest, HostAbsentWithTwoOthersEndsWithClosingLine) {
    host.unplug();
    host.setExtraDevices({EmulatedHost::foreignDevice(0), EmulatedHost::foreignDevice(1)});
    link.setHostConnected(1);
    EXPECT_EQ(link.FindHost(), 0);
    ASSERT_EQ(log.lines.size(), 11);
    EXPECT_EQ(log.lines.mid(0, 10), deviceLines(EmulatedHost::foreignDevice(0)) +
                                        deviceLines(EmulatedHost::foreignDevice(1)));
    EXPECT_EQ(log.lines.last(), kClosingLine);
    EXPECT_EQ(link.HostConnected(), 0);
}

TEST_F(FindHostTest, SameVendorOtherProductIsLoggedNotTaken) {
    host.unplug();
    host.setExtraDevices({EmulatedHost::otherProductOfVendor()}, 1);
    EXPECT_EQ(link.FindHost(), 0);
    EXPECT_EQ(
        log.lines.mid(0, 5),
        (QStringList{QStringLiteral("STMicroelectronics"), QStringLiteral("Custom HID"),
                     QStringLiteral("0X0483"), QStringLiteral("0X5750"), QStringLiteral("512")}));
    EXPECT_EQ(log.lines.size(), 6);
    EXPECT_FALSE(link.readHandleOpen());

    host.plug();
    log.lines.clear();
    EXPECT_EQ(link.FindHost(), 1);
    EXPECT_EQ(log.lines.size(), 10);
}

TEST_F(FindHostTest, RefusedOpenIsToldOncePerPlugIn) {
    host.setOpenRefused(true);
    const QString path = EmulatedHost::hostInfo().path;
    for (int second = 0; second < 3; ++second) EXPECT_EQ(link.FindHost(), 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    const Shown& box = prompter.shown.front();
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("无法打开通信端口\n")));
    EXPECT_TRUE(box.text.contains(path));
    EXPECT_TRUE(box.text.contains(QStringLiteral("res/70-zarvo-host.rules")));
    EXPECT_EQ(box.title, kAppTitle);
    EXPECT_EQ(box.icon, MsgIcon::None);
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    EXPECT_EQ(link.lastOpenFailureNode(), path);
    // The search stops at the box: the host's five lines, no closing line.
    EXPECT_EQ(log.lines.mid(0, 5), deviceLines(EmulatedHost::hostInfo()));
    EXPECT_FALSE(log.lines.contains(kClosingLine));

    host.unplug();
    link.FindHost();
    EXPECT_TRUE(link.lastOpenFailureNode().isEmpty());
    host.plug();
    link.FindHost();
    link.FindHost();
    EXPECT_EQ(prompter.shown.size(), 2u);

    host.setOpenRefused(false);
    EXPECT_EQ(link.FindHost(), 1);
    EXPECT_TRUE(link.lastOpenFailureNode().isEmpty());
    EXPECT_EQ(prompter.shown.size(), 2u);
}

TEST_F(FindHostTest, OversizeReportsAreRefused) {
    host.setReportLengths(129, 65);
    EXPECT_EQ(link.FindHost(), 0);
    EXPECT_FALSE(link.readHandleOpen());
    ASSERT_EQ(log.lines.size(), 7);
    EXPECT_TRUE(log.lines[5].contains(QStringLiteral("129")));
    EXPECT_TRUE(log.lines[5].contains(QStringLiteral("65 字节")));
    EXPECT_EQ(log.lines[6], kClosingLine);
    EXPECT_EQ(link.InputReportLength, 65);
}

TEST_F(FindHostTest, ReportLengthsComeFromTheDevice) {
    host.setReportLengths(33, 17);
    ASSERT_EQ(link.FindHost(), 1);
    host.queueRawReply(makeReplyReport(0xC5, QByteArray("V1.0")));
    log.lines.clear();
    ASSERT_EQ(link.ReadReport(), 1);
    EXPECT_EQ(log.lines.last().size(), 2 + 2 * 33);  // "读:" and 33 bytes
    ASSERT_EQ(link.WriteReport(), 1);
    EXPECT_EQ(log.lines.last().size(), 2 + 2 * 17);
}

class TransportTest : public LinkFixture {};

TEST_F(TransportTest, SilentHostTimesOutAfterFiveSeconds) {
    connect();
    host.armSilent();
    const qint64 start = clock.nowMs();
    EXPECT_EQ(link.ReadReport(), 0);
    EXPECT_EQ(clock.nowMs() - start, 5000);
    EXPECT_EQ(log.lines, QStringList{kReadTimeout});
    EXPECT_EQ(link.HostConnected(), 0);
    EXPECT_FALSE(link.readHandleOpen());
    // The read waited in slices and let the window run in between.
    EXPECT_GT(clock.pumpCount, 50);
}

TEST_F(TransportTest, ReplyJustInsideTheLimitIsRead) {
    connect();
    host.queueRawReply(makeReplyReport(0xC1, {}), 5000);
    EXPECT_EQ(link.ReadReport(), 1);
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("读:0055AA02C1003C") + QString(116, '0')});
}

TEST_F(TransportTest, ReadWhileDisconnectedSearchesFirst) {
    host.queueRawReply(makeReplyReport(0xC7, bytes({0x12, 0x3A, 0xBF})));
    EXPECT_EQ(link.ReadReport(), 1);
    ASSERT_EQ(log.lines.size(), 6);
    EXPECT_EQ(log.lines.mid(0, 5), deviceLines(EmulatedHost::hostInfo()));
    EXPECT_TRUE(log.lines[5].startsWith(QStringLiteral("读:0055AA02C703123ABF")));
    EXPECT_EQ(link.ReplyReport[6], 0x12);
}

TEST_F(TransportTest, ReadOnClosedHandleFailsQuietly) {
    connect();
    link.CloseHost();
    EXPECT_EQ(link.ReadReport(), 0);
    EXPECT_EQ(link.HostConnected(), 0);
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(TransportTest, WriteZeroesTheReplyBufferAndSetsReportId) {
    connect();
    link.ReplyReport.fill(0x77);
    link.RequestReport.fill(0);
    link.RequestReport[0] = 0x05;
    link.RequestReport[1] = 0x55;
    EXPECT_EQ(link.WriteReport(), 1);
    EXPECT_TRUE(std::all_of(link.ReplyReport.begin(), link.ReplyReport.end(),
                            [](quint8 b) { return b == 0; }));
    ASSERT_EQ(host.written().size(), 1u);
    EXPECT_EQ(host.written()[0][0], 0x00);
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("写:0055") + QString(126, '0')});
}

TEST_F(TransportTest, ReadGoneDeviceIsOtherError) {
    connect();
    host.unplug();
    EXPECT_EQ(link.ReadReport(), 0);
    EXPECT_EQ(log.lines, QStringList{kOtherError});
    EXPECT_FALSE(link.readHandleOpen());
}

TEST_F(TransportTest, RemovalHandledDuringReadDropsTheReadLine) {
    connect();
    host.queueRawReply(makeReplyReport(0xC5, QByteArray("V1.0")), 1000);
    clock.onPump = [&](qint64 now) {
        if (now >= 500) link.setHostConnected(0);
    };
    EXPECT_EQ(link.ReadReport(), 0);
    EXPECT_TRUE(log.lines.isEmpty());
    // The report itself did arrive; only the flag was cleared by the window.
    EXPECT_EQ(link.ReplyReport[4], 0xC5);
}

TEST_F(TransportTest, PollReportCopiesWithoutBlockingOrLogging) {
    connect();
    const qint64 start = clock.nowMs();
    EXPECT_FALSE(link.pollReport());
    EXPECT_EQ(clock.nowMs(), start);
    host.queueRawReply(makeReplyReport(0x5A, bytes({0xDC, 0x85, 0x3E, 0x13, 0x00, 0x4D, 0x3A})));
    EXPECT_TRUE(link.pollReport());
    EXPECT_EQ(link.ReplyReport[5], 7);
    EXPECT_TRUE(IsValidReply(link.ReplyReport));
    EXPECT_TRUE(log.lines.isEmpty());

    host.unplug();
    EXPECT_FALSE(link.pollReport());
    EXPECT_EQ(link.HostConnected(), 0);
    EXPECT_FALSE(link.readHandleOpen());
}

// The host was pulled out a moment ago; the window has not yet handled the removal.
struct UnhandledRemovalCase {
    const char* name;
    bool slowWrite;  // the write hangs rather than fails
    const char* errorLine;
};

class UnhandledRemovalTest : public LinkFixture,
                             public ::testing::WithParamInterface<UnhandledRemovalCase> {};

TEST_P(UnhandledRemovalTest, WriteFailsLogsErrorThenRequest) {
    connect();
    if (GetParam().slowWrite) {
        host.armSlowWrite();
    } else {
        host.unplug();
    }
    const qint64 start = clock.nowMs();
    EXPECT_EQ(Transact(link, view, makePayload(cmd::kReadVersion), true), 0);
    EXPECT_LE(clock.nowMs() - start, 31);
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_EQ(log.lines[0], QString::fromUtf8(GetParam().errorLine));
    EXPECT_EQ(log.lines[1], QStringLiteral("写:0055AA01C50039") + QString(116, '0'));
    EXPECT_EQ(link.HostConnected(), 0);
    EXPECT_FALSE(link.readHandleOpen());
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

TEST_F(TransportTest, WriteAfterHandledRemovalSearchesAndWritesNothing) {
    host.setExtraDevices({EmulatedHost::foreignDevice(0)});
    connect();
    host.unplug();
    link.setHostConnected(0);  // what the window's removal handling does
    EXPECT_EQ(Transact(link, view, makePayload(cmd::kReadVersion), true), 0);
    EXPECT_EQ(log.lines, deviceLines(EmulatedHost::foreignDevice(0)) << kClosingLine);
    EXPECT_TRUE(host.written().empty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("失败1"));
}

TEST_F(TransportTest, UnplugAfterFrameCutsTheTransfer) {
    connect();
    host.armUnplugAfterFrames(2);
    const QByteArray payload = makePayload(cmd::kWriteSerial, bytes({0, 0, 1}));
    EXPECT_EQ(Transact(link, view, payload, false), 1);
    EXPECT_EQ(Transact(link, view, payload, false), 1);
    EXPECT_EQ(Transact(link, view, payload, false), 0);
    EXPECT_EQ(host.written().size(), 2u);
    EXPECT_FALSE(host.isPlugged());
    EXPECT_TRUE(log.lines.contains(kOtherError));
}

TEST_F(TransportTest, ReconnectsSilentlyAfterAFailedRead) {
    connect();
    host.armSilent();
    EXPECT_EQ(link.ReadReport(), 0);
    host.armSilent(false);
    log.lines.clear();
    EXPECT_EQ(Transact(link, view, makePayload(cmd::kReadVersion), true), 1);
    EXPECT_EQ(log.lines.mid(0, 5), deviceLines(EmulatedHost::hostInfo()));
    EXPECT_TRUE(log.lines[5].startsWith(QStringLiteral("写:")));
    EXPECT_TRUE(log.lines[6].startsWith(QStringLiteral("读:0055AA02C504")));
}

}  // namespace
}  // namespace zarvo::test
