/*
 * Checks initialising an emulated host, reading its version and upgrading its firmware. A test
 * prepares the open file, the host's fault or the firmware, runs the operation and compares the
 * frames the host took, the messages shown and the state of the workspace. Answers have to be
 * queued before the call, since the questions are asked inside it; with none queued, an upgrade
 * goes ahead as after OK. Time is virtual, so the pauses between frames and the wait for an
 * acknowledgement cost no real time.
 */
#include "operations/ConfigFiles.h"
#include "operations/HostFixture.h"
#include "operations/HostMaintenance.h"
#include "protocol/ProtocolTestUtil.h"

#include "common/Prompter.h"

#include <functional>

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace zarvo::test {
namespace {

class HostMaintenanceTest : public HostFixture {
protected:
    // Uses EXPECT_TRUE because the ASSERT macros return without a value and cannot stand in a
    // function that returns one. The file is closed when f goes out of scope, so the bytes are
    // written out before the caller uses the path.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.path() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The same size gives the same bytes on every run, and the bytes vary, so a lost, repeated or
    // swapped frame shows up in a comparison. Size 0 gives an empty array.
    static QByteArray firmwareOf(int size) {
        QByteArray b(size, '\0');
        quint32 x = 0x1234567;
        for (int i = 0; i < size; ++i) {
            x = x * 1103515245u + 12345u;
            // Takes bits 16 to 23, because the low bits of such a generator repeat after a few
            // steps: the lowest byte has a period of only 256. The unsigned arithmetic wraps at 32
            // bits as intended.
            b[i] = static_cast<char>(x >> 16);
        }
        return b;
    }
    void fillSlots() {
        for (int i = 0; i < VoiceSlots::kCount; ++i)
            ws->voiceSlots.setCaption(i, QStringLiteral("/music/%1.mp3").arg(i));
    }
    bool slotsEmpty() const {
        for (int i = 0; i < VoiceSlots::kCount; ++i)
            if (!ws->voiceSlots.caption(i).isEmpty()) return false;
        return true;
    }
    // The question before an upgrade; the transfer takes 10 ms a frame.
    static QString upgradeQuestion(const QString& path, qint64 size, int seconds) {
        return QStringLiteral("确定要升级主机程序吗？\n文件：%1\n大小：%2 字节\n传送约需 %3 秒。")
            .arg(path)
            .arg(size)
            .arg(seconds);
    }
    // A row with nothing but its code and key; the type stays unset.
    RelationRow learned(const QString& code, const QString& key) {
        RelationRow r;
        r.code = code;
        r.key = key;
        return r;
    }
};

TEST_F(HostMaintenanceTest, InitWithoutOpenFileSendsAtOnce) {
    fillSlots();
    EXPECT_TRUE(InitHost(*ws));
    ASSERT_EQ(host->written().size(), 1u);
    // One data byte, 00. The last byte brings the sum to 0xFF: 01 + C0 + 01 + 00 = C2 and C2 + 3D
    // = FF.
    EXPECT_EQ(writtenPayloads()[0], hex("01C0 01 00 3D"));
    // With no file open neither question is asked, so the two success messages are all there is.
    EXPECT_EQ(prompter.texts(), QStringList({"数据发送成功！", "成功初始化主机！"}));
    EXPECT_EQ(prompter.shown[1].title, kAppTitle);
    EXPECT_TRUE(slotsEmpty());
    EXPECT_EQ(ws->file.caption(), kWindowCaption);
}

TEST_F(HostMaintenanceTest, FirstOkSecondCancelKeepsTheFile) {
    openFileWith("厂房", {learned("A1B2C", "1"), learned("A1B2C", "2")});
    fillSlots();
    // Taken in the order of the questions: the first lets the host be cleared, the second decides
    // only about the open file. Cancelling the second does not stop the initialisation.
    prompter.answers = {MsgResult::Ok, MsgResult::Cancel};
    EXPECT_TRUE(InitHost(*ws));
    ASSERT_GE(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text, "确定要删除此主机中已设置好的对应表?");
    EXPECT_EQ(prompter.shown[0].title, "警告");
    EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(prompter.shown[1].text, "确定要删除当前打开的 厂房 文件吗?");
    EXPECT_EQ(prompter.shown[1].title, "提示");
    // Skips the two questions checked above.
    EXPECT_EQ(prompter.texts().mid(2), QStringList({"数据发送成功！", "成功初始化主机！"}));
    EXPECT_EQ(ws->currentName(), "厂房");
    EXPECT_EQ(ws->table.rows(), 2);
    EXPECT_EQ(ws->store.SelectFileRows("厂房").size(), 2u);
    EXPECT_EQ(ws->file.caption(), "Lumaro1.0版");
    EXPECT_TRUE(slotsEmpty());
}

TEST_F(HostMaintenanceTest, BothOkDeletesTheFileOnceTheHostConfirms) {
    openFileWith("厂房", {learned("A1B2C", "1")});
    openFileWith("仓库", {learned("0F0F0", "1")});
    // The second openFileWith left 仓库 as the current file. Opening 厂房 again makes it the one to
    // delete, and 仓库 shows that other files keep their rows.
    ASSERT_TRUE(OpenFile(*ws, "厂房"));
    prompter.answers = {MsgResult::Ok, MsgResult::Ok};
    EXPECT_TRUE(InitHost(*ws));
    EXPECT_EQ(writtenPayloads().at(0), hex("01C0 01 00 3D"));
    EXPECT_TRUE(ws->store.SelectFileRows("厂房").empty());
    EXPECT_EQ(ws->store.SelectFileRows("仓库").size(), 1u);
    EXPECT_TRUE(ws->currentName().isEmpty());
    // Deleting the file also gives up the hold on its name.
    EXPECT_FALSE(ws->file.isHeldHere("厂房"));
    EXPECT_EQ(ws->table.rows(), 0);
    EXPECT_EQ(ws->file.caption(), "Lumaro1.0版");
    EXPECT_EQ(prompter.texts().mid(2), QStringList({"数据发送成功！", "成功初始化主机！"}));
}

// A host that is missing, silent or answers wrongly leaves the file and its rows as they were.
TEST_F(HostMaintenanceTest, BothOkWithAFailingHostKeepsTheFile) {
    const std::vector<std::pair<const char*, std::function<void()>>> faults = {
        {"silent", [this] { host->armSilent(); }},
        {"unplugged", [this] { host->unplug(); }},
        {"bad checksum", [this] { host->armBadChecksum(); }},
    };
    for (const auto& [what, arm] : faults) {
        SCOPED_TRACE(what);
        // The host is shared by all rounds, so the fault of the round before has to be undone
        // first, the unplugging included.
        host->clearFaults();
        host->plug();
        openFileWith("厂房", {learned("A1B2C", "1"), learned("A1B2C", "2")});
        prompter.shown.clear();
        prompter.answers = {MsgResult::Ok, MsgResult::Ok};
        arm();
        EXPECT_FALSE(InitHost(*ws));
        // Both questions were answered with OK, yet the rows are still there: they may go only
        // after the host has confirmed, since a failed initialisation must not cost the user the
        // file.
        EXPECT_EQ(ws->store.SelectFileRows("厂房").size(), 2u);
        EXPECT_EQ(ws->currentName(), "厂房");
        EXPECT_TRUE(ws->file.isHeldHere("厂房"));
        EXPECT_EQ(ws->table.rows(), 2);
        EXPECT_EQ(prompter.texts().last(), "初始化主机失败！");
        // The next round stores the same two rows again; without this it would find four instead
        // of two.
        ws->store.DeleteFileRows("厂房");
    }
}

TEST_F(HostMaintenanceTest, FirstCancelSendsNothing) {
    openFileWith("厂房", {learned("A1B2C", "1")});
    prompter.answers = {MsgResult::Cancel};
    EXPECT_FALSE(InitHost(*ws));
    EXPECT_TRUE(host->written().empty());
    // The second question is not asked once the first is cancelled.
    EXPECT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(ws->currentName(), "厂房");
}

TEST_F(HostMaintenanceTest, VersionTextFollowsTheSuccessBox) {
    EXPECT_TRUE(ReadVersion(*ws));
    EXPECT_EQ(writtenPayloads().at(0), hex("01C50039"));
    EXPECT_EQ(prompter.texts(), QStringList({"数据发送成功！", "V1.0"}));
    EXPECT_EQ(prompter.shown[1].title, kAppTitle);
}

TEST_F(HostMaintenanceTest, VersionFailure) {
    host->unplug();
    EXPECT_FALSE(ReadVersion(*ws));
    // Two messages for one failure: the first names the cause, the second the operation that
    // failed.
    EXPECT_EQ(prompter.texts(), QStringList({"设备未连接，请连接设备！", "读取版本号失败！"}));
}

// A frame carries up to 54 firmware bytes, and its N is four more than it carries. 108 bytes fill
// two frames of N = 58; 109 bytes need a third with one byte, N = 5.
struct FirmwareCase {
    int size;
    std::vector<int> lengths;  // N of each frame
};
class FirmwareSizes : public HostMaintenanceTest,
                      public ::testing::WithParamInterface<FirmwareCase> {};
TEST_P(FirmwareSizes, FramesAndAcknowledgement) {
    const QByteArray fw = firmwareOf(GetParam().size);
    const QString path = writeFile("fw.bin", fw);
    const bool ok = Upgrade(*ws, path);
    // Two or three frames take 20 or 30 ms, which is shown as 1 second; an empty file is shown as
    // 1 second too.
    const QString question = upgradeQuestion(path, GetParam().size, 1);
    const auto payloads = writtenPayloads();
    // Must stop the test on a mismatch, because the loop indexes lengths by the payload's
    // position.
    ASSERT_EQ(payloads.size(), GetParam().lengths.size());
    for (size_t i = 0; i < payloads.size(); ++i) {
        // QByteArray holds char, which may be signed; without the cast 0xC3 could compare as a
        // negative number.
        EXPECT_EQ(static_cast<quint8>(payloads[i][1]), 0xC3);
        EXPECT_EQ(static_cast<quint8>(payloads[i][2]), GetParam().lengths[i]);
    }
    if (GetParam().size == 0) {
        // Nothing to send; the host has nothing to acknowledge.
        EXPECT_FALSE(ok);
        EXPECT_EQ(prompter.texts(), QStringList({question, "下发数据失败！"}));
        // The operation still waits for an acknowledgement, at least 5 seconds of virtual time,
        // before it reports the failure.
        EXPECT_GE(clock.nowMs(), 5000);
    } else {
        EXPECT_TRUE(ok);
        EXPECT_EQ(prompter.texts(), QStringList({question, "成功下发数据！"}));
        EXPECT_EQ(host->firmware(), fw);
    }
    // The progress goes back to 0 after a failure as well as after a success.
    EXPECT_EQ(ws->progress(), 0);
}
INSTANTIATE_TEST_SUITE_P(HostMaintenance, FirmwareSizes,
                         ::testing::Values(FirmwareCase{108, {58, 58}},
                                           FirmwareCase{109, {58, 58, 5}}, FirmwareCase{0, {}}));

TEST_F(HostMaintenanceTest, OneMebibyteFirmwareArrivesIntact) {
    const QByteArray fw = firmwareOf(1 << 20);
    const QString path = writeFile("big.bin", fw);
    EXPECT_TRUE(Upgrade(*ws, path));
    // 1048576 bytes are 19418 full frames of 54 and a last one with 4 bytes.
    EXPECT_EQ(host->written().size(), 19419u);
    // Comparing digests keeps a failure message short instead of printing a mebibyte of data.
    EXPECT_EQ(QCryptographicHash::hash(host->firmware(), QCryptographicHash::Sha256),
              QCryptographicHash::hash(fw, QCryptographicHash::Sha256));
    // Each frame is followed by the 10 ms pause.
    EXPECT_GE(clock.nowMs(), 19419 * 10);
    // 19419 frames of 10 ms are 194.19 s, rounded up to 195.
    EXPECT_EQ(prompter.texts(),
              QStringList({upgradeQuestion(path, 1 << 20, 195), "成功下发数据！"}));
}

TEST_F(HostMaintenanceTest, UpgradeAsksOnceAndCancelSendsNothing) {
    const QString path = writeFile("fw.bin", firmwareOf(54 * 250));  // 250 frames: 2.5 s
    prompter.answers = {MsgResult::Cancel};
    EXPECT_FALSE(Upgrade(*ws, path));
    EXPECT_TRUE(host->written().empty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    // The 2.5 s are rounded up to 3.
    EXPECT_EQ(prompter.shown[0].text, upgradeQuestion(path, 54 * 250, 3));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("升级程序"));
    EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_FALSE(ws->hostOperationRunning());
}

// A FIFO would block the read and /dev/zero would never end it: both are refused before a byte
// is read, without the question.
TEST_F(HostMaintenanceTest, FirmwareThatIsNotARegularFileIsRefused) {
    const QString fifo = dir.filePath(QStringLiteral("fifo.bin"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.bin"));
    // Making a link needs no special rights, unlike making a device node; opening it reaches the
    // device.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    for (const QString& path : {fifo, zero}) {
        prompter.shown.clear();
        EXPECT_FALSE(Upgrade(*ws, path));
        EXPECT_EQ(prompter.texts(),
                  QStringList{
                      QStringLiteral("升级程序文件 %1 不是普通文件，未发送任何数据！").arg(path)});
    }
    EXPECT_TRUE(host->written().empty());
}

TEST_F(HostMaintenanceTest, CancelledFileDialogSendsNothing) {
    // An empty path stands for a dialog closed without a choice. It gives one message and no
    // question.
    EXPECT_FALSE(Upgrade(*ws, QString()));
    EXPECT_TRUE(host->written().empty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Exclamation);
}

TEST_F(HostMaintenanceTest, UnreadableFilesSendNothing) {
    EXPECT_FALSE(Upgrade(*ws, dir.path() + "/missing.bin"));
    // A folder exists but cannot be read as a file, so it is refused like the missing one, each
    // with a single message and no question.
    EXPECT_FALSE(Upgrade(*ws, dir.path()));
    EXPECT_TRUE(host->written().empty());
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_TRUE(prompter.shown[0].text.contains("missing.bin"));
}

TEST_F(HostMaintenanceTest, TooLargeFirmwareIsRefused) {
    // One byte over the limit of 3538890, which is 65535 frames of 54 bytes; this file would need
    // a 65536th frame.
    const QString path = writeFile("huge.bin", QByteArray(3538891, '\x5A'));
    EXPECT_FALSE(Upgrade(*ws, path));
    EXPECT_TRUE(host->written().empty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.contains("3538890"));
}

TEST_F(HostMaintenanceTest, WrongAcknowledgementFails) {
    // The fault lies in the reply, so the upgrade fails although its frames were sent.
    host->armWrongAck();
    const QString path = writeFile("fw.bin", firmwareOf(60));
    EXPECT_FALSE(Upgrade(*ws, path));
    EXPECT_EQ(prompter.texts(), QStringList({upgradeQuestion(path, 60, 1), "下发数据失败！"}));
}

TEST_F(HostMaintenanceTest, UnpluggedMidTransferStopsAfterTransactMessage) {
    // The file needs five frames, so the transfer breaks off with three still to send. The message
    // about the device is the only one after the question; 下发数据失败！ does not follow it.
    host->armUnplugAfterFrames(2);
    const QString path = writeFile("fw.bin", firmwareOf(54 * 5));
    EXPECT_FALSE(Upgrade(*ws, path));
    EXPECT_EQ(host->written().size(), 2u);
    EXPECT_EQ(prompter.texts(),
              QStringList({upgradeQuestion(path, 54 * 5, 1), "设备未连接，请连接设备！"}));
}

TEST_F(HostMaintenanceTest, SecondHostOperationIsRefusedWhileOneRuns) {
    // Starts as true so that the check at the end also fails if the hook never gets as far as the
    // nested call.
    bool nestedStarted = true;
    bool nestedRan = false;
    size_t writtenBefore = 0;
    int lines = 0;
    // The hook runs inside the upgrade, while its job is still on the stack. It acts on the third
    // log line only, so the nested call is tried once.
    log.onAppend = [&](const QString&) {
        if (++lines != 3) return;
        writtenBefore = host->written().size();
        EXPECT_TRUE(ws->hostOperationRunning());
        // runHostJob tells whether the job was started, not whether it succeeded; the job's own
        // result comes back through the captured variable. A refused job is not run at all, so the
        // host sees no further frame.
        nestedStarted = ws->runHostJob([&] { nestedRan = ReadVersion(*ws); });
        EXPECT_EQ(host->written().size(), writtenBefore);
    };
    bool upgraded = false;
    const QString path = writeFile("fw.bin", firmwareOf(200));
    EXPECT_TRUE(ws->runHostJob([&] { upgraded = Upgrade(*ws, path); }));
    // The hook refers to local variables of this test while the log belongs to the fixture, so it
    // is removed before they go out of scope.
    log.onAppend = nullptr;
    EXPECT_TRUE(upgraded);
    EXPECT_FALSE(nestedStarted);
    EXPECT_FALSE(nestedRan);
    EXPECT_FALSE(ws->hostOperationRunning());
}

}  // namespace
}  // namespace zarvo::test
