/*
 * Drives an emulated host through the link and checks what it answers, keeps and logs. A request
 * goes out through Transact or WriteReport, and the host queues reply reports that ReadReport
 * fetches. Link and host share a virtual clock, so waits of seconds pass at once and can be
 * compared exactly. Faults are armed on the host before the request they are to spoil. The later
 * tests save the host's state to a JSON file and load it into a fresh host, then put several hosts
 * side by side.
 */
#include "link/Transact.h"
#include "simhost/EmulatedHostFixture.h"
#include "simhost/HostStateFile.h"
#include "simhost/SimulatedHostSet.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace zarvo::test {
namespace {

// The image of a one-row table: parameters 9, 60, 8, 30, 0 at 12:34:56, then a call row
// A1B2C key 1 "ABCD", blinking, VAVOR_03 / 012.mp3.
QByteArray exampleImage() {
    // The nine parameter bytes and 23 of filler make the first 32-byte block, and the 14 record
    // bytes and 18 of filler the second.
    QByteArray image = QByteArray::fromHex("09003C081E000C2238");
    image.append(QByteArray(23, '\xFF'));
    image.append(QByteArray::fromHex("A1B2C10041424344013033303132"));
    image.append(QByteArray(18, '\xFF'));
    return image;
}

// Builds one frame of a chunked transfer. The sequence counts from 1, so frame 2 starts at byte
// 54, and the last frame carries what is left. The total and the sequence take two bytes each, the
// high one first. Adding 53 before the division rounds up: 64 bytes give 2 frames.
QByteArray chunkPayload(quint8 command, const QByteArray& bytes, int sequence) {
    const int frames = static_cast<int>((bytes.size() + 53) / 54);
    QByteArray data;
    data.append(static_cast<char>(frames >> 8));
    data.append(static_cast<char>(frames & 0xFF));
    data.append(static_cast<char>(sequence >> 8));
    data.append(static_cast<char>(sequence & 0xFF));
    data.append(bytes.mid((sequence - 1) * 54, 54));
    return makePayload(command, data);
}

class EmulatedHostTest : public EmulatedHostFixture {
protected:
    // Sends every frame of a chunked transfer without waiting for replies.
    void sendChunks(quint8 command, const QByteArray& bytes) {
        const int frames = static_cast<int>((bytes.size() + 53) / 54);
        for (int i = 1; i <= frames; ++i) {
            // A failed ASSERT leaves this helper but not the test that called it. The answer stays
            // queued in the host, so the test has to fetch it with ReadReport.
            ASSERT_EQ(Transact(link, view, chunkPayload(command, bytes, i), false), 1);
        }
    }
    // Sends one request and waits for its answer. The result is 1 when an acceptable answer came
    // and 0 when it was missing or spoiled; the report itself stays in link.ReplyReport.
    int ask(quint8 command, const QByteArray& data = {}) {
        return Transact(link, view, makePayload(command, data), true);
    }
    // Index 5 holds the data length and the data starts at index 6, so the checksum behind it and
    // the zero padding are left out.
    QByteArray replyData() const { return reportBytes(link.ReplyReport, 6, link.ReplyReport[5]); }
};

// Checks the chunkPayload helper itself against fixed bytes, because the transfer tests below
// build their frames with it.
TEST_F(EmulatedHostTest, ExampleFramesMatchTheDocumentedPayloads) {
    const QByteArray image = exampleImage();
    ASSERT_EQ(image.size(), 64);
    const QByteArray first = chunkPayload(cmd::kDownloadTable, image, 1);
    const QByteArray second = chunkPayload(cmd::kDownloadTable, image, 2);
    EXPECT_EQ(first.left(7).toHex(), QByteArray("01c13a00020001"));
    EXPECT_EQ(static_cast<quint8>(first.back()), 0x39);
    EXPECT_EQ(second.toHex(), QByteArray("01c10e00020002") + QByteArray(20, 'f') + "35");
}

TEST_F(EmulatedHostTest, DownloadIsKeptAndAcknowledged) {
    connect();
    sendChunks(cmd::kDownloadTable, exampleImage());
    ASSERT_EQ(link.ReadReport(), 1);
    // An acknowledgement repeats the command and carries no data: 02 + C1 + 00 is C3, and FF less
    // C3 gives the checksum 3C.
    EXPECT_EQ(hexBytes(link.ReplyReport.data(), 7), QStringLiteral("0055AA02C1003C"));
    EXPECT_EQ(host.tableImage(), exampleImage());
    // Bytes 6 to 8 of the parameter block set the host's clock: 0C2238 is 12:34:56.
    EXPECT_EQ(host.hostClock(), QByteArray::fromHex("0C2238"));
}

TEST_F(EmulatedHostTest, FramesOutOfOrderAreNotAcknowledged) {
    connect();
    // An older image is put in first, to show that a transfer out of order leaves it untouched.
    host.setTableImage(QByteArray(32, '\x01'));
    const QByteArray image = exampleImage();
    ASSERT_EQ(Transact(link, view, chunkPayload(cmd::kDownloadTable, image, 2), false), 1);
    ASSERT_EQ(Transact(link, view, chunkPayload(cmd::kDownloadTable, image, 1), false), 1);
    EXPECT_EQ(host.pendingReplyCount(), 0);
    EXPECT_EQ(host.tableImage(), QByteArray(32, '\x01'));
}

// The fault adds one data byte, 01, and the checksum is right for it: 02 + C1 + 01 + 01 is C5,
// which leaves 3A. Checking the frame alone therefore cannot tell this reply from the real
// acknowledgement.
TEST_F(EmulatedHostTest, WrongAckIsAValidFrameButNotTheAck) {
    connect();
    host.armWrongAck();
    sendChunks(cmd::kDownloadTable, exampleImage());
    ASSERT_EQ(link.ReadReport(), 1);
    EXPECT_TRUE(IsValidReply(link.ReplyReport));
    EXPECT_EQ(hexBytes(link.ReplyReport.data(), 8), QStringLiteral("0055AA02C101013A"));
}

TEST_F(EmulatedHostTest, UploadSendsTheKeptImageInChunks) {
    connect();
    host.setTableImage(exampleImage());
    // The request is written by hand here, without Transact. The report is cleared first, so that
    // the bytes after the seven copied ones are zero.
    link.RequestReport.fill(0);
    const QByteArray request = QByteArray::fromHex("0055AA01C2003C");
    std::copy(request.begin(), request.end(), link.RequestReport.begin());
    ASSERT_EQ(link.WriteReport(), 1);

    ASSERT_EQ(link.ReadReport(), 1);
    EXPECT_TRUE(IsValidReply(link.ReplyReport));
    EXPECT_EQ(link.ReplyReport[4], 0xC2);
    // 58 is the four header bytes plus 54 of the image; the second reply has the remaining 10
    // bytes and so a length of 14. Each ReadReport takes one reply, in the order of the sequence
    // numbers.
    EXPECT_EQ(link.ReplyReport[5], 58);
    EXPECT_EQ(replyData().left(4).toHex(), QByteArray("00020001"));
    EXPECT_EQ(replyData().mid(4), exampleImage().left(54));

    ASSERT_EQ(link.ReadReport(), 1);
    EXPECT_TRUE(IsValidReply(link.ReplyReport));
    EXPECT_EQ(link.ReplyReport[5], 14);
    EXPECT_EQ(replyData().left(4).toHex(), QByteArray("00020002"));
    EXPECT_EQ(replyData().mid(4), QByteArray(10, '\xFF'));
}

TEST_F(EmulatedHostTest, UploadWithoutTableSendsDefaultParameterBlock) {
    connect();
    ASSERT_TRUE(host.tableImage().isEmpty());
    EXPECT_EQ(ask(cmd::kUploadTable), 1);
    EXPECT_EQ(link.ReplyReport[5], 36);
    // One frame of one, then the six default values, a clock of zeros and 23 bytes of FF, which
    // together make the 32-byte block.
    EXPECT_EQ(replyData().toHex(),
              QByteArray("00010001") + "09003c081e00" + "000000" + QByteArray(46, 'f'));
    EXPECT_EQ(host.pendingReplyCount(), 0);
}

TEST_F(EmulatedHostTest, UploadReplyFaultHitsTheNthFrame) {
    connect();
    // 162 bytes fill exactly three frames, so there is one reply before and one after the spoiled
    // one.
    host.setTableImage(QByteArray(3 * 54, '\x22'));
    host.armBadChecksum(2);
    ASSERT_EQ(Transact(link, view, makePayload(cmd::kUploadTable), false), 1);
    std::vector<bool> valid;
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(link.ReadReport(), 1);
        valid.push_back(IsValidReply(link.ReplyReport));
    }
    // The fault hits the second reply and is then used up, as the third is valid again.
    EXPECT_EQ(valid, (std::vector<bool>{true, false, true}));
}

TEST_F(EmulatedHostTest, FirmwareIsReassembledAndAcknowledged) {
    connect();
    // 109 bytes are two full frames and one byte more, the smallest last frame possible.
    QByteArray file(109, '\0');
    // Multiplying by 7 gives 109 different byte values, so a chunk that is lost, doubled or put in
    // the wrong place changes the result.
    for (int i = 0; i < file.size(); ++i) file[i] = static_cast<char>(i * 7);
    sendChunks(cmd::kUpgradeFirmware, file);
    ASSERT_EQ(host.written().size(), 3u);
    EXPECT_EQ(host.written()[2][5], 5);  // the last frame carries one byte: N = 5
    ASSERT_EQ(link.ReadReport(), 1);
    EXPECT_EQ(hexBytes(link.ReplyReport.data(), 7), QStringLiteral("0055AA02C3003A"));
    EXPECT_EQ(host.firmware(), file);
}

TEST_F(EmulatedHostTest, InitialiseClearsTheTableAndKeepsParametersAndClock) {
    connect();
    // Parameters 3, 600, 4, 12, 1 at 07:08:09: none of them the defaults.
    QByteArray image = QByteArray::fromHex("030258040C01070809");
    image.append(QByteArray(23, '\xFF'));
    image.append(exampleImage().mid(32));
    host.setTableImage(image);
    const QByteArray clockBefore = host.hostClock();
    EXPECT_EQ(ask(cmd::kInitHost, QByteArray(1, '\0')), 1);
    EXPECT_EQ(link.ReplyReport[4], 0xC0);
    // The parameter block is what remains of the image; the row behind it is gone.
    EXPECT_EQ(host.tableImage(), image.left(32));
    EXPECT_EQ(host.hostClock(), clockBefore);

    // A host that never held a table has nothing to keep.
    host.setTableImage({});
    EXPECT_EQ(ask(cmd::kInitHost, QByteArray(1, '\0')), 1);
    // The table stays empty here; no default parameter block is stored in its place.
    EXPECT_TRUE(host.tableImage().isEmpty());
}

TEST_F(EmulatedHostTest, VersionAndSerialRoundTrip) {
    connect();
    ASSERT_EQ(ask(cmd::kReadVersion), 1);
    EXPECT_EQ(replyData(), QByteArray("V1.0"));

    ASSERT_EQ(ask(cmd::kWriteSerial, bytes({0x12, 0x3A, 0xBF})), 1);
    // A write is acknowledged without data, so the new serial has to be read back to see it.
    EXPECT_EQ(link.ReplyReport[5], 0);
    ASSERT_EQ(ask(cmd::kReadSerial), 1);
    EXPECT_EQ(replyData().toHex(), QByteArray("123abf"));
}

TEST_F(EmulatedHostTest, LearnReportsAQueuedPressAtOnce) {
    connect();
    host.queueKeyPress(QStringLiteral("0A3F71"));
    const qint64 start = clock.nowMs();
    ASSERT_EQ(ask(cmd::kLearnCaller), 1);
    EXPECT_EQ(replyData().toHex(), QByteArray("0a3f71"));
    // The queued press is taken at once, without the learning wait. The bound leaves room for the
    // short steps of the link on the virtual clock.
    EXPECT_LT(clock.nowMs() - start, 100);
    EXPECT_TRUE(host.pendingKeyPresses().isEmpty());
}

TEST_F(EmulatedHostTest, LearnWithoutPressAnswersZerosAfterItsWait) {
    connect();
    const qint64 start = clock.nowMs();
    ASSERT_EQ(ask(cmd::kLearnCaller), 1);
    EXPECT_EQ(replyData(), QByteArray(3, '\0'));
    // Three zero bytes mean that no key was pressed. The wait, 4500 ms, has to stay below the 5000
    // ms after which the link gives up on a silent host, or the answer would come too late for
    // ask.
    EXPECT_EQ(clock.nowMs() - start, EmulatedHost::kDefaultLearnWaitMs);
}

// What the panel counts down while 获取特征码 waits.
TEST_F(EmulatedHostTest, AWaitingLearnTellsTheTimeItHasLeft) {
    connect();
    // -1 means that no learning is going on, so it differs from a wait with 0 ms left.
    EXPECT_EQ(host.learnWaitLeftMs(), -1);
    const qint64 start = clock.nowMs();
    std::vector<std::pair<qint64, qint64>> seen;  // (time waited, time left)
    // The hook runs inside the sleeps of the virtual clock, which is the one way to look at the
    // host while ask is still busy.
    clock.onSleep = [&](qint64 now) {
        if (host.learnWaiting()) seen.emplace_back(now - start, host.learnWaitLeftMs());
    };
    ASSERT_EQ(ask(cmd::kLearnCaller), 1);
    clock.onSleep = nullptr;
    // Without enough samples the loop below would prove little, or nothing at all if there were
    // none.
    ASSERT_GT(seen.size(), 10u);
    for (const auto& [waited, left] : seen)
        EXPECT_EQ(left, EmulatedHost::kDefaultLearnWaitMs - waited) << waited;
    EXPECT_FALSE(host.learnWaiting());
    EXPECT_EQ(host.learnWaitLeftMs(), -1);
}

TEST_F(EmulatedHostTest, PressDuringTheWaitIsReportedWhenItComes) {
    connect();
    const qint64 start = clock.nowMs();
    bool pressed = false;
    clock.onSleep = [&](qint64 now) {
        // The flag keeps the press to a single one, as the hook is called again at each later
        // sleep.
        if (!pressed && now - start >= 1200) {
            pressed = true;
            host.queueKeyPress(bytes({0x0A, 0x3F, 0x7C}));
        }
    };
    ASSERT_EQ(ask(cmd::kLearnCaller), 1);
    EXPECT_EQ(replyData().toHex(), QByteArray("0a3f7c"));
    EXPECT_GE(clock.nowMs() - start, 1200);
    // The answer follows within 100 ms of the press, long before the wait of 4500 ms would end.
    EXPECT_LT(clock.nowMs() - start, 1300);
}

TEST_F(EmulatedHostTest, SearchAnswersWithTheChannelAfterItsDelay) {
    connect();
    const qint64 start = clock.nowMs();
    ASSERT_EQ(ask(cmd::kSearchA), 1);
    EXPECT_EQ(clock.nowMs() - start, EmulatedHost::kDefaultSearchDelayMs);
    // 409.75 MHz, DCS 023, 67.0 Hz: the reply bytes the host documentation gives.
    EXPECT_EQ(hexBytes(link.ReplyReport.data(), 14),
              QStringLiteral("0055AA025A07DC853E13004D3A63"));

    host.setChannel({1234, 512, 6200});
    ASSERT_EQ(ask(cmd::kSearchB), 1);
    EXPECT_EQ(link.ReplyReport[4], 0x5B);
    // The same layout with other numbers: 1234 is 04D2 and travels as D2 04 00, 512 as 00 02, and
    // 6200, which is 1838, as 38 18.
    EXPECT_EQ(replyData().toHex(), QByteArray("d20400"
                                              "0002"
                                              "3818"));
}

TEST_F(EmulatedHostTest, MalformedRequestsAreIgnored) {
    connect();
    QByteArray payload = makePayload(cmd::kReadVersion);
    // A request without data is four bytes long, so index 3 is its checksum. The host records the
    // report as written but does not answer it.
    payload[3] = static_cast<char>(payload[3] + 1);
    ASSERT_EQ(Transact(link, view, payload, false), 1);
    EXPECT_EQ(host.written().size(), 1u);
    EXPECT_EQ(host.pendingReplyCount(), 0);
}

TEST_F(EmulatedHostTest, UnplugAfterFramesDropsTheHostFromEnumeration) {
    host.setExtraDevices({EmulatedHost::foreignDevice(0)});
    connect();
    // The host takes the first frame and is gone before it can answer, so no reply is queued.
    host.armUnplugAfterFrames(1);
    ASSERT_EQ(Transact(link, view, makePayload(cmd::kReadVersion), false), 1);
    EXPECT_FALSE(host.isPlugged());
    EXPECT_EQ(host.enumerate().size(), 1u);
    EXPECT_EQ(host.pendingReplyCount(), 0);
    host.plug();
    // Plugging the host in again brings it back into the list beside the foreign device, which was
    // there all along.
    EXPECT_EQ(host.enumerate().size(), 2u);
}

TEST_F(EmulatedHostTest, DeviceOpenedBeforeUnplugStaysDead) {
    QString error;
    auto device = host.open(EmulatedHost::hostInfo(), &error);
    ASSERT_NE(device, nullptr);
    host.unplug();
    host.plug();
    Report r{};
    // A device opened before the host was unplugged does not come back with it: reads and writes
    // keep giving -1, and a new one has to be opened.
    EXPECT_EQ(device->write(r.data(), 65, 30), -1);
    EXPECT_EQ(device->read(r.data(), 65, 30), -1);
    EXPECT_NE(host.open(EmulatedHost::hostInfo(), &error), nullptr);
    EXPECT_EQ(host.open(EmulatedHost::foreignDevice(0), &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(EmulatedHostTest, UnpluggedDeviceSaysWhyItFailed) {
    connect();
    host.unplug();
    EXPECT_EQ(link.ReadReport(), 0);
    // The link logs its general error line first and then the reason the device gives.
    EXPECT_EQ(log.lines,
              QStringList({QStringLiteral("其他错误"), QStringLiteral("host unplugged")}));

    host.plug();
    connect();
    host.unplug();
    link.setRequest(makePayload(cmd::kReadVersion));
    EXPECT_EQ(link.WriteReport(), 0);
    // A failed write also logs the report it tried to send: 14 digits of request and 116 zeros are
    // the 65 bytes.
    EXPECT_EQ(log.lines, QStringList({QStringLiteral("其他错误"), QStringLiteral("host unplugged"),
                                      QStringLiteral("写:0055AA01C50039") + QString(116, '0')}));
}

TEST_F(EmulatedHostTest, LiveDeviceHasNoError) {
    QString error;
    auto device = host.open(EmulatedHost::hostInfo(), &error);
    ASSERT_NE(device, nullptr);
    Report r{};
    // 0 means that nothing arrived in time, while a dead device gives -1. Callers need the
    // difference, and here no error text may be set.
    EXPECT_EQ(device->read(r.data(), 65, 30), 0);
    EXPECT_TRUE(device->lastError().isEmpty());
}

TEST_F(EmulatedHostTest, DevicesAreListedAsTheLinkLogsThem) {
    EXPECT_EQ(link.FindHost(), 1);
    // Each device gives five lines. The search stops logging once the host is found, as the
    // closing line of the last case below is not among them.
    EXPECT_EQ(log.lines, QStringList({QStringLiteral("Lumaro"), QStringLiteral("Zarvo 双面语音屏"),
                                      QStringLiteral("0X0483"), QStringLiteral("0X1234"),
                                      QStringLiteral("256")}));

    // The host goes at its position among the extra devices.
    host.setExtraDevices({EmulatedHost::foreignDevice(0), EmulatedHost::foreignDevice(1)}, 2);
    log.lines.clear();
    EXPECT_EQ(link.FindHost(), 1);
    // Position 2 puts the host behind both foreign devices, so their lines come first.
    EXPECT_EQ(log.lines, deviceLines(EmulatedHost::foreignDevice(0)) +
                             deviceLines(EmulatedHost::foreignDevice(1)) +
                             deviceLines(EmulatedHost::hostInfo()));

    host.unplug();
    // This device has the host's vendor number but another product number, so the vendor alone
    // must not be enough for a match.
    host.setExtraDevices({EmulatedHost::otherProductOfVendor()}, 1);
    log.lines.clear();
    EXPECT_EQ(link.FindHost(), 0);
    EXPECT_EQ(log.lines,
              (QStringList{QStringLiteral("STMicroelectronics"), QStringLiteral("Custom HID"),
                           QStringLiteral("0X0483"), QStringLiteral("0X5750"),
                           QStringLiteral("512"), QStringLiteral("列举HID设备完毕！\r\n")}));
}

TEST_F(EmulatedHostTest, RefusedOpenAndReportLengthsReachTheLink) {
    host.setOpenRefused(true);
    QString error;
    EXPECT_EQ(host.open(EmulatedHost::hostInfo(), &error), nullptr);
    EXPECT_TRUE(error.endsWith(QStringLiteral("Permission denied")));
    EXPECT_EQ(link.FindHost(), 0);
    // The link remembers which node refused to open, so that the failure can be told apart from a
    // host that is not there.
    EXPECT_EQ(link.lastOpenFailureNode(), EmulatedHost::hostInfo().path);

    host.setOpenRefused(false);
    // The lengths belong to the device and are taken over by the link in FindHost, so they have to
    // be set before that call.
    host.setReportLengths(33, 17);
    EXPECT_EQ(link.FindHost(), 1);
    EXPECT_EQ(link.InputReportLength, 33);
    EXPECT_EQ(link.OutputReportLength, 17);
}

TEST_F(EmulatedHostTest, RawReplyArrivesAfterItsDelay) {
    connect();
    host.queueRawReply(makeReplyReport(cmd::kDownloadTable, {}), 5000);
    const qint64 start = clock.nowMs();
    EXPECT_EQ(link.ReadReport(), 1);
    // A reply due exactly at the 5000 ms limit is still accepted.
    EXPECT_EQ(clock.nowMs() - start, 5000);
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("读:0055AA02C1003C") + QString(116, '0')});
}

TEST_F(EmulatedHostTest, SilenceLastsUntilLifted) {
    connect();
    const qint64 start = clock.nowMs();
    host.armSilent();
    EXPECT_EQ(ask(cmd::kReadVersion), 0);
    // One full read limit passes and then ask fails.
    EXPECT_EQ(clock.nowMs() - start, 5000);
    EXPECT_EQ(log.lines.last(), QStringLiteral("从设备读取数据超时，无法读取"));

    // Silence is not used up by one request, unlike the faults that hit a single reply; it has to
    // be switched off.
    host.armSilent(false);
    EXPECT_EQ(ask(cmd::kReadVersion), 1);
    EXPECT_EQ(replyData(), QByteArray("V1.0"));
}

TEST_F(EmulatedHostTest, SlowWriteOutlastsTheWriteLimit) {
    connect();
    host.armSlowWrite();
    const qint64 start = clock.nowMs();
    link.setRequest(makePayload(cmd::kReadVersion));
    EXPECT_EQ(link.WriteReport(), 0);
    // The write runs one millisecond past its limit and then fails. Nothing reached the host,
    // which is why its list of written reports is empty.
    EXPECT_EQ(clock.nowMs() - start, HostLink::kWriteTimeoutMs + 1);
    EXPECT_EQ(log.lines.first(), QStringLiteral("向设备写数据超时，无法写入"));
    EXPECT_TRUE(host.written().empty());
}

TEST_F(EmulatedHostTest, OtherCommandComesBeforeTheAnswer) {
    connect();
    host.setSerial(bytes({0x12, 0x3A, 0xBF}));
    host.armOtherCommandFirst();
    EXPECT_EQ(ask(cmd::kReadSerial), 1);
    const QStringList reads = log.lines.filter(QStringLiteral("读:"));
    // Transact reads on past a valid reply that belongs to another command, here C5, until the one
    // for C7 comes; both are logged.
    ASSERT_EQ(reads.size(), 2);
    EXPECT_TRUE(reads[0].startsWith(QStringLiteral("读:0055AA02C5")));
    EXPECT_TRUE(reads[1].startsWith(QStringLiteral("读:0055AA02C703123ABF")));

    // A fault armed for the second reply hits the answer behind the decoy.
    host.armOtherCommandFirst();
    // The decoy counts as the first reply, so 2 means the real answer. The decoy has to be armed
    // again because the earlier request used it up.
    host.armBadChecksum(2);
    log.lines.clear();
    EXPECT_EQ(ask(cmd::kReadSerial), 0);
    EXPECT_EQ(log.lines.filter(QStringLiteral("读:")).size(), 2);
    EXPECT_EQ(prompter.shown.back().title, QStringLiteral("发送失败3"));
}

// The answer to the version request, 00 55 AA 02 C5 04 "V1.0" 4F when intact, spoiled.
struct SpoiledReplyCase {
    const char* name;
    ReplyFault fault;
    // The first 11 bytes of the report in hexadecimal: six up to the length, the four of V1.0 and
    // the checksum.
    const char* report;
};

class SpoiledReplyTest : public EmulatedHostTest,
                         public ::testing::WithParamInterface<SpoiledReplyCase> {};

// The spoiled report has to stay in ReplyReport after the failure, as its bytes are compared
// there.
TEST_P(SpoiledReplyTest, TakesItsDocumentedForm) {
    connect();
    host.armReplyFault(GetParam().fault);
    EXPECT_EQ(ask(cmd::kReadVersion), 0);
    EXPECT_EQ(hexBytes(link.ReplyReport.data(), 11), QString::fromLatin1(GetParam().report));
    EXPECT_EQ(prompter.shown.back().title, QStringLiteral("发送失败3"));
}

// The sum covers the bytes from the direction on. A wrong report id therefore leaves the checksum
// at 4F, whereas direction 01 lowers the sum by one and makes 50 the right checksum. In the first
// case 50 is the fault itself. The length 3B is 59, one more than a report can hold.
INSTANTIATE_TEST_SUITE_P(
    Faults, SpoiledReplyTest,
    ::testing::Values(
        SpoiledReplyCase{"ChecksumOffByOne", ReplyFault::BadChecksum, "0055AA02C50456312E3050"},
        SpoiledReplyCase{"ReportIdOne", ReplyFault::WrongReportId, "0155AA02C50456312E304F"},
        SpoiledReplyCase{"DirectionOne", ReplyFault::WrongDirection, "0055AA01C50456312E3050"},
        SpoiledReplyCase{"LengthFiftyNine", ReplyFault::LengthTooLarge, "0055AA02C53B56312E304F"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FaultSpecCase {
    const char* spec;
    bool accepted;
    const char* listed;  // how armedFaults() shows it afterwards; "" for nothing
};

class FaultSpecTest : public EmulatedHostTest,
                      public ::testing::WithParamInterface<FaultSpecCase> {};

TEST_P(FaultSpecTest, ParsesTheCliSpelling) {
    QString error;
    EXPECT_EQ(host.armFault(QString::fromLatin1(GetParam().spec), &error), GetParam().accepted);
    EXPECT_EQ(error.isEmpty(), GetParam().accepted);
    const QString listed = QString::fromLatin1(GetParam().listed);
    // A spec that is refused arms nothing and sets an error; an accepted one leaves the error
    // empty.
    EXPECT_EQ(host.armedFaults(), listed.isEmpty() ? QStringList() : QStringList{listed});
}

// A reply fault without a number means the first reply, so bad-checksum is listed as
// bad-checksum=1. Counts start at 1, unplug-after needs one and silent takes none. extra-devices
// is accepted but changes the device list, so it is not among the armed faults.
INSTANTIATE_TEST_SUITE_P(
    Specs, FaultSpecTest,
    ::testing::Values(FaultSpecCase{"silent", true, "silent"},
                      FaultSpecCase{"bad-checksum", true, "bad-checksum=1"},
                      FaultSpecCase{"bad-checksum=3", true, "bad-checksum=3"},
                      FaultSpecCase{"wrong-direction=2", true, "wrong-direction=2"},
                      FaultSpecCase{"other-first=2", true, "other-first=2"},
                      FaultSpecCase{"unplug-after=4", true, "unplug-after=4"},
                      FaultSpecCase{"slow-write", true, "slow-write"},
                      FaultSpecCase{"wrong-ack", true, "wrong-ack"},
                      FaultSpecCase{"open-refused", true, "open-refused"},
                      FaultSpecCase{"extra-devices=2", true, ""},
                      FaultSpecCase{"unplug-after", false, ""},
                      FaultSpecCase{"bad-checksum=0", false, ""},
                      FaultSpecCase{"bad-checksum=x", false, ""},
                      FaultSpecCase{"silent=1", false, ""}, FaultSpecCase{"explode", false, ""}));

TEST_F(EmulatedHostTest, NoneClearsEveryFault) {
    for (const char* spec : {"silent", "bad-checksum=2", "slow-write", "open-refused",
                             "oversize-reports", "wrong-ack"}) {
        ASSERT_TRUE(host.armFault(QString::fromLatin1(spec)));
    }
    EXPECT_EQ(host.inputReportLength(), 129);
    ASSERT_TRUE(host.armFault(QStringLiteral("none")));
    EXPECT_TRUE(host.armedFaults().isEmpty());
    // Clearing also restores what is not a reply fault: the report length returns from 129 to 65,
    // and FindHost below shows that the host can be opened again.
    EXPECT_EQ(host.inputReportLength(), 65);
    EXPECT_EQ(link.FindHost(), 1);
}

class StateFileTest : public EmulatedHostTest {
protected:
    // GoogleTest makes a new fixture for each test, so each has its own directory, removed when
    // the fixture is destroyed.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("host.json")); }
};

TEST_F(StateFileTest, SavedStateIsSeenByTheNextRun) {
    host.setTableImage(exampleImage());
    connect();
    sendChunks(cmd::kUpgradeFirmware, QByteArray("abc"));
    host.setVersion(QStringLiteral("V2.3"));
    host.setSerial(bytes({0x12, 0x3A, 0xBF}));
    host.setChannel({4380000, 0x1F, 10000});
    host.queueKeyPress(QStringLiteral("0A3F71"));
    host.queueKeyPress(QStringLiteral("0A3F72"));
    host.armBadChecksum(2);
    host.armWrongAck();
    host.setExtraDevices({EmulatedHost::foreignDevice(1)}, 1);
    QString error;
    ASSERT_TRUE(hoststate::save(host, path(), &error)) << error.toStdString();

    VirtualClock otherClock;
    EmulatedHost next(otherClock);
    ASSERT_TRUE(hoststate::load(next, path(), &error)) << error.toStdString();
    // Equal JSON alone would not show a field that is missing from both sides, so the single
    // values are checked as well.
    EXPECT_EQ(hoststate::toJson(next), hoststate::toJson(host));
    EXPECT_EQ(next.tableImage(), exampleImage());
    EXPECT_EQ(next.firmware(), QByteArray("abc"));
    EXPECT_EQ(next.pendingKeyPresses().size(), 2);
    EXPECT_EQ(next.armedFaults(),
              (QStringList{QStringLiteral("bad-checksum=2"), QStringLiteral("wrong-ack")}));
    // The foreign device was placed before the host, and index 1 shows that the position is saved
    // too.
    EXPECT_EQ(next.enumerate()[1].path, EmulatedHost::hostInfo().path);

    const QString text = hoststate::describe(next);
    EXPECT_TRUE(text.contains(QStringLiteral("version: V2.3")));
    EXPECT_TRUE(text.contains(QStringLiteral("serial: 123ABF")));
    EXPECT_TRUE(text.contains(QStringLiteral("frequency 4380000")));
    // Blocks are counted from 0 with the parameters, so block 1 is the first row, starting at byte
    // 32 of the image.
    EXPECT_TRUE(text.contains(QStringLiteral("block   1: A1 B2 C1 00 41 42 43 44 01 30 33")));
    // SHA-256 of "abc".
    EXPECT_TRUE(text.contains(
        QStringLiteral("firmware: 3 bytes, SHA-256 "
                       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad")));
    EXPECT_TRUE(text.contains(QStringLiteral("pending key presses: 0A3F71 0A3F72")));
    EXPECT_TRUE(text.contains(QStringLiteral("faults: bad-checksum=2, wrong-ack")));
}

// A state file of an earlier version holds the old default wait, too short for a person at
// the panel: it is read as today's default. A wait chosen on purpose stays.
TEST_F(StateFileTest, TheOldDefaultLearnWaitIsReadAsTheNewOne) {
    // Pairs of the wait in the file and the wait after loading. The old default is replaced even
    // when it was set by a call, as it is here; 200 and 8000 show that other values pass on both
    // sides of the default.
    const struct {
        int saved;
        int read;
    } cases[] = {{EmulatedHost::kOldDefaultLearnWaitMs, EmulatedHost::kDefaultLearnWaitMs},
                 {EmulatedHost::kDefaultLearnWaitMs, EmulatedHost::kDefaultLearnWaitMs},
                 {200, 200},
                 {8000, 8000}};
    ASSERT_EQ(EmulatedHost::kDefaultLearnWaitMs, 4500);
    EXPECT_EQ(host.learnWaitMs(), 4500);
    for (const auto& c : cases) {
        EmulatedHost saved(clock);
        saved.setLearnWaitMs(c.saved);
        QString error;
        ASSERT_TRUE(hoststate::save(saved, path(), &error)) << error.toStdString();
        EmulatedHost next(clock);
        ASSERT_TRUE(hoststate::load(next, path(), &error)) << error.toStdString();
        EXPECT_EQ(next.learnWaitMs(), c.read) << c.saved;
    }
}

TEST_F(StateFileTest, MissingFileKeepsDefaults) {
    QString error;
    // A missing file is no error: the first run has none and starts with the defaults.
    EXPECT_TRUE(hoststate::load(host, path(), &error));
    EXPECT_EQ(host.version(), QStringLiteral("V1.0"));
    EXPECT_EQ(host.channel().frequency, 4097500u);
    EXPECT_EQ(host.serial().size(), 3);
}

struct BadStateCase {
    const char* name;
    const char* json;
};

class BadStateTest : public StateFileTest, public ::testing::WithParamInterface<BadStateCase> {};

// Everything in the file has to be checked before any of it is applied. The host gets a version
// that is not the default, so that a reset would show as well as a partial load.
TEST_P(BadStateTest, IsRefusedAndLeavesTheHostAsItWas) {
    host.setVersion(QStringLiteral("V9.9"));
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetParam().json);
    f.close();
    QString error;
    EXPECT_FALSE(hoststate::load(host, path(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(host.version(), QStringLiteral("V9.9"));
    // The case with two faults names a valid one first; if faults were armed while reading, silent
    // would remain here.
    EXPECT_TRUE(host.armedFaults().isEmpty());
}

// 0G has a digit that is not hexadecimal, and 0A3F is two bytes where a key press has three.
INSTANTIATE_TEST_SUITE_P(
    Files, BadStateTest,
    ::testing::Values(BadStateCase{"NotJson", "{ version"}, BadStateCase{"NotObject", "[1,2]"},
                      BadStateCase{"ImageNotHex", R"({"tableImage": "0G"})"},
                      BadStateCase{"PressTooShort", R"({"pendingPresses": ["0A3F"]})"},
                      BadStateCase{"UnknownFault", R"({"faults": ["silent", "explode"]})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Several simulated hosts: each one's place gives its node and default serial, its state may
// set another serial or none, and the set opens each on its own node.
TEST_F(StateFileTest, EachPlaceHasItsNodeAndSerialAndTheStateMayChangeTheSerial) {
    EXPECT_EQ(host.deviceInfo().path, EmulatedHost::hostInfo().path);
    EXPECT_EQ(host.deviceInfo().serialNumber, QStringLiteral("SIM00001"));
    // Places count from 0 while nodes and serials count from 1, so place 2 is host 3 and SIM00003.
    host.setPlace(2);
    EXPECT_EQ(host.deviceInfo().path, QStringLiteral("emulated:zarvo-host-3"));
    EXPECT_EQ(host.deviceInfo().serialNumber, QStringLiteral("SIM00003"));
    EXPECT_EQ(host.enumerate().front().path, QStringLiteral("emulated:zarvo-host-3"));
    QString error;
    // A host answers to its own node, so the node of place 0 is refused here.
    EXPECT_EQ(host.open(EmulatedHost::hostInfo(), &error), nullptr);
    EXPECT_NE(host.open(host.deviceInfo(), &error), nullptr);

    // An empty string means a device without a serial, which is not the same as nothing set; that
    // is std::nullopt below.
    for (const QString& serial : {QStringLiteral("WARD-7"), QString()}) {
        host.setUsbSerial(serial);
        ASSERT_TRUE(hoststate::save(host, path(), &error)) << error.toStdString();
        VirtualClock otherClock;
        EmulatedHost next(otherClock);
        // At this place the default would be SIM00003, so the serial seen afterwards must come
        // from the file.
        next.setPlace(2);
        ASSERT_TRUE(hoststate::load(next, path(), &error)) << error.toStdString();
        EXPECT_EQ(next.deviceInfo().serialNumber, serial);
        EXPECT_TRUE(hoststate::describe(next).contains(
            QStringLiteral("usb serial: ") + (serial.isEmpty() ? QStringLiteral("none") : serial)));
    }
    // A state without one: the default of the place.
    host.setUsbSerial(std::nullopt);
    ASSERT_TRUE(hoststate::save(host, path(), &error));
    VirtualClock otherClock;
    EmulatedHost next(otherClock);
    ASSERT_TRUE(hoststate::load(next, path(), &error));
    // The place is not taken from the file: the state was saved at place 2, but the new host is at
    // place 0 and uses the serial of that place.
    EXPECT_EQ(next.deviceInfo().serialNumber, QStringLiteral("SIM00001"));
}

TEST(SimulatedHostSetTest, ListsEveryHostAndOpensEachByItsNode) {
    VirtualClock clock;
    EmulatedHost a(clock), b(clock);
    b.setPlace(1);
    b.setExtraDevices({EmulatedHost::foreignDevice(0)});
    SimulatedHostSet desk({&a, &b});
    const std::vector<HidDeviceInfo> listed = desk.enumerate();
    // The two hosts and the foreign device, which is listed after the host it was given to.
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].serialNumber, QStringLiteral("SIM00001"));
    EXPECT_EQ(listed[1].serialNumber, QStringLiteral("SIM00002"));
    QString error;
    // Starts with a value other than the one expected at the end, so the test shows that tryOpen
    // really sets it.
    OpenFailure failure = OpenFailure::Refused;
    auto device = desk.tryOpen(listed[1], &error, &failure);
    ASSERT_NE(device, nullptr) << error.toStdString();
    Report request{};
    request[1] = 0x55;
    request[2] = 0xAA;
    ASSERT_EQ(device->write(request.data(), kReportSize, 30), kReportSize);
    // The report must reach the host whose node was opened and no other, although both come from
    // the same set.
    EXPECT_EQ(b.written().size(), 1u);
    EXPECT_TRUE(a.written().empty());
    // A node no host listed is gone.
    HidDeviceInfo stranger = listed[0];
    stranger.path = QStringLiteral("emulated:nowhere");
    EXPECT_EQ(desk.tryOpen(stranger, &error, &failure), nullptr);
    EXPECT_EQ(failure, OpenFailure::Gone);
}

}  // namespace
}  // namespace zarvo::test
