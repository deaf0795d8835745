#include "operations/BackupUpload.h"
#include "operations/CorrespondenceSetter.h"
#include "operations/HostFixture.h"
#include "operations/TableDownload.h"
#include "operations/TableVerification.h"
#include "protocol/ChunkFrame.h"
#include "protocol/ProtocolTestUtil.h"
#include "protocol/TableImage.h"

#include "common/SettingsKeys.h"

#include <functional>

namespace zarvo::test {
namespace {

class TableTransferTest : public HostFixture {
protected:
    std::vector<RelationRow> sampleRows() {
        RelationRow own;
        own.code = "0F0F0";
        own.key = "2";
        own.type = QStringLiteral("取消自身");
        RelationRow unset;  // no type: not part of the table
        unset.code = "0F0F0";
        unset.key = "3";
        return {
            callRow("A1B2C", "1", "ABCD", QStringLiteral("闪烁"), "VAVOR_03", "012.mp3"),
            callRow("A1B2C", "2", QStringLiteral("二号"), QStringLiteral("静止"), {}, {}),
            own,
            unset,
            cancelOthersRow("ABCDE", "9", {"ABCD", QStringLiteral("二号"), "", "", ""}),
        };
    }
    int screen(const QString& name) { return settings.readInt(keys::kScreen, name, -99); }
    std::vector<int> progressSeen;
};

TEST_F(TableTransferTest, DownloadSendsTheImageAndReportsTheAcknowledgement) {
    openFileWith("一楼", sampleRows());
    settings.writeInt(keys::kScreen, keys::kSound, 3);
    settings.writeInt(keys::kScreen, keys::kVoice, 1);
    QObject::connect(ws.get(), &Workspace::progressChanged,
                     [this](int v) { progressSeen.push_back(v); });

    EXPECT_TRUE(DownloadTable(*ws));
    // The untyped row is named before the frames: the download leaves it out.
    EXPECT_EQ(prompter.texts(),
              QStringList({"以下行不会下发到主机：\n"
                           "第4行 特征码 0F0F03 警告：没有设置类型，下发时不发送此行",
                           "成功下发数据！"}));
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(prompter.shown[1].title, kAppTitle);
    EXPECT_EQ(prompter.shown[1].icon, MsgIcon::None);

    const QByteArray image = host->tableImage();
    ASSERT_EQ(image.size(), 5 * 32);  // four typed rows and the parameters
    // The clock bytes are the virtual clock's: it starts at midnight.
    EXPECT_EQ(image.left(9), hex("03 003C 08 1E 01 000000"));
    auto typed = sampleRows();
    typed.erase(typed.begin() + 3);
    const SystemParameters sent{.sound = 3, .voice = 1, .hour = 0, .minute = 0, .second = 0};
    EXPECT_EQ(image, TableImage::build(sent, typed).bytes);

    // 160 bytes: three frames, each followed by the progress bar and the pause.
    EXPECT_EQ(host->written().size(), 3u);
    EXPECT_NE(std::find(progressSeen.begin(), progressSeen.end(), 33), progressSeen.end());
    EXPECT_NE(std::find(progressSeen.begin(), progressSeen.end(), 100), progressSeen.end());
    EXPECT_EQ(ws->progress(), 0);
    EXPECT_GE(clock.nowMs(), 30);
}

TEST_F(TableTransferTest, DownloadSendsTheClocksTimeOfDay) {
    openFileWith("一楼", sampleRows());
    const std::vector<std::pair<QTime, QByteArray>> cases = {
        {QTime(13, 5, 59), hex("0D 05 3B")},
        {QTime(23, 59, 59, 999), hex("17 3B 3B")},  // read once, before the frames take time
        {QTime(), hex("FF FF FF")},                 // no time of day to be had
    };
    for (const auto& [now, bytes] : cases) {
        clock.setTimeOfDay(now);
        ASSERT_TRUE(DownloadTable(*ws));
        EXPECT_EQ(host->tableImage().mid(6, 3), bytes) << now.toString().toStdString();
        EXPECT_EQ(host->hostClock(), bytes);
    }
    // The stored display time is not what the host gets.
    settings.writeInt(keys::kScreen, keys::kHour, 7);
    clock.setTimeOfDay(QTime(1, 2, 3));
    ASSERT_TRUE(DownloadTable(*ws));
    EXPECT_EQ(host->hostClock(), hex("01 02 03"));
}

TEST_F(TableTransferTest, DownloadWithoutAcknowledgement) {
    openFileWith("一楼", sampleRows());
    host->armSilent();
    EXPECT_FALSE(DownloadTable(*ws));
    // After the check's note on the untyped row.
    EXPECT_EQ(prompter.texts().mid(1), QStringList({"下发数据失败！"}));
    EXPECT_TRUE(log.lines.contains("从设备读取数据超时，无法读取"));
}

TEST_F(TableTransferTest, DownloadWithWrongAcknowledgement) {
    openFileWith("一楼", sampleRows());
    host->armWrongAck();
    EXPECT_FALSE(DownloadTable(*ws));
    // After the check's note on the untyped row.
    EXPECT_EQ(prompter.texts().mid(1), QStringList({"下发数据失败！"}));
}

TEST_F(TableTransferTest, DownloadAcknowledgementWithBadChecksum) {
    openFileWith("一楼", sampleRows());
    host->armBadChecksum();
    EXPECT_FALSE(DownloadTable(*ws));
    // After the check's note on the untyped row.
    EXPECT_EQ(prompter.texts().mid(1), QStringList({"下发数据失败！"}));
}

TEST_F(TableTransferTest, NothingToSendEndsQuietly) {
    EXPECT_FALSE(DownloadTable(*ws));  // no rows in the grid
    RelationRow unset;
    unset.code = "12345";
    unset.key = "1";
    openFileWith("空", {unset});
    EXPECT_EQ(ws->table.rows(), 1);
    EXPECT_FALSE(DownloadTable(*ws));  // no typed rows
    // Only the check's note that the row is left out.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(prompter.shown[0].text.contains("第1行 特征码 123451 警告"));
    EXPECT_TRUE(host->written().empty());
}

// Every fault of every row is listed at once, and nothing reaches the host; the host's table
// stays what it was.
TEST_F(TableTransferTest, DownloadListsEveryErrorAndSendsNothing) {
    const QByteArray before = TableImage::build(SystemParameters{}, {}).bytes;
    host->setTableImage(before);
    auto rows = sampleRows();
    rows.push_back(callRow("77777", "1", "AB", QStringLiteral("静止"), "VAV", {}));
    rows.push_back(cancelOthersRow("66666", "1", {"A1", "", "ABC", "", "XY"}));
    rows.push_back(callRow("A1B2C", "1", "EFGH", QStringLiteral("静止"), {}, {}));
    openFileWith("一楼", rows);
    EXPECT_FALSE(DownloadTable(*ws));
    EXPECT_TRUE(host->written().empty());
    EXPECT_EQ(host->tableImage(), before);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(prompter.shown[0].text,
              "对应关系表中有错误，未下发任何数据：\n"
              "第6行 特征码 777771 错误：语音目录\"VAV\"应为VAVOR_加两位数字，如VAVOR_00\n"
              "第6行 特征码 777771 错误：显示内容\"AB\"少于3个字节\n"
              "第7行 特征码 666661 错误：取消1\"A1\"少于3个字节\n"
              "第7行 特征码 666661 错误：取消5\"XY\"少于3个字节\n"
              "第8行 特征码 A1B2C1 错误：与第1行的特征码重复");
}

// A call's text changed after a 取消其他 row named it: the check warns, naming the row and the
// text; the download still sends the table.
TEST_F(TableTransferTest, TheCheckNamesACancelTextThatNoCallShows) {
    openFileWith("一楼", sampleRows());
    EXPECT_EQ(CheckStoredTable(*ws, QStringLiteral("一楼")).problems.size(), 1u);  // the unset row
    ASSERT_TRUE(ws->table.setName(1, QStringLiteral("三号")));
    ASSERT_TRUE(SetCorrespondence(*ws, 1));
    EXPECT_EQ(CheckStoredTable(*ws, QStringLiteral("一楼"))
                  .messages(TableCheckProblem::Severity::Warning),
              (QStringList{"第4行 特征码 0F0F03 警告：没有设置类型，下发时不发送此行",
                           "第5行 特征码 ABCDE9 警告：取消2\"二号\"不是任何呼叫行的显示内容"}));
    prompter.shown.clear();
    EXPECT_TRUE(DownloadTable(*ws));
    EXPECT_FALSE(prompter.texts().join('\n').contains(QStringLiteral("不是任何呼叫行")));
}

TEST_F(TableTransferTest, RowTooShortIsReportedBeforeAnyFrame) {
    auto rows = sampleRows();
    rows.push_back(cancelOthersRow("77777", "1", {"A1", "", "", "", ""}));
    openFileWith("一楼", rows);
    EXPECT_FALSE(DownloadTable(*ws));
    EXPECT_TRUE(host->written().empty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.contains("777771"));
}

TEST_F(TableTransferTest, FrameThatCannotBeWrittenEndsTheDownload) {
    std::vector<RelationRow> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back(callRow(QString::asprintf("%05X", i), "1", "ABCD", {}, {}, {}));
    openFileWith("一楼", rows);
    host->armUnplugAfterFrames(2);
    EXPECT_FALSE(DownloadTable(*ws));
    EXPECT_EQ(host->written().size(), 2u);
    EXPECT_EQ(prompter.texts(), QStringList({"设备未连接，请连接设备！",
                                             "主机中的对应关系表可能不完整，请重新下载！"}));
}

// The host pulled out during a download: after Transact's message the user learns that the
// host's table may be cut short, and the progress bar starts again from 0. A host that got
// no frame at all keeps its table: then Transact's message alone.
TEST_F(TableTransferTest, AnInterruptedDownloadSaysTheHostsTableMayBeIncomplete) {
    std::vector<RelationRow> rows;  // 22 rows and the parameters: 14 frames
    for (int i = 0; i < 22; ++i)
        rows.push_back(callRow(QString::asprintf("%05X", i), "1", "ABCD", {}, {}, {}));
    ASSERT_EQ(ChunkFrame::frameCount(23 * 32), 14);
    const QString gone = QStringLiteral("设备未连接，请连接设备！");
    const QString incomplete = QStringLiteral("主机中的对应关系表可能不完整，请重新下载！");
    struct Case {
        int framesDelivered;  // before the host is pulled out; -1: out before the download
        QStringList texts;
        int lastProgressBeforeReset;
    };
    const Case cases[] = {
        {11, {gone, incomplete}, 78},  // out after frame 11 of 14, the bar at 78 %
        {13, {gone, incomplete}, 13 * 100 / 14},
        {1, {gone, incomplete}, 100 / 14},
        {-1, {gone}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesDelivered);
        openFileWith(QStringLiteral("一楼%1").arg(c.framesDelivered), rows);
        host->setTableImage({});
        host->clearWritten();
        host->clearFaults();
        host->plug();
        ws->link.FindHost();
        if (c.framesDelivered < 0)
            host->unplug();
        else
            host->armUnplugAfterFrames(c.framesDelivered);
        prompter.shown.clear();
        progressSeen.clear();
        const auto follow = QObject::connect(ws.get(), &Workspace::progressChanged,
                                             [this](int v) { progressSeen.push_back(v); });

        EXPECT_FALSE(DownloadTable(*ws));
        QObject::disconnect(follow);
        EXPECT_EQ(prompter.texts(), c.texts);
        if (c.texts.size() == 2) {
            EXPECT_EQ(prompter.shown[0].title, QStringLiteral("失败1"));
            EXPECT_EQ(prompter.shown[1].title, kAppTitle);
            EXPECT_EQ(prompter.shown[1].icon, MsgIcon::Exclamation);
            ASSERT_GE(progressSeen.size(), 2u);
            EXPECT_EQ(progressSeen[progressSeen.size() - 2], c.lastProgressBeforeReset);
        }
        EXPECT_EQ(ws->progress(), 0);
        EXPECT_EQ(host->written().size(), static_cast<std::size_t>(std::max(c.framesDelivered, 0)));
    }
}

TEST_F(TableTransferTest, UploadRoundTrip) {
    openFileWith("一楼", sampleRows());
    settings.writeInt(keys::kScreen, keys::kTime, 600);
    settings.writeInt(keys::kScreen, keys::kPause, 12);
    ASSERT_TRUE(DownloadTable(*ws));
    settings.values.clear();
    prompter.shown.clear();

    EXPECT_TRUE(UploadBackup(*ws, "备份"));
    EXPECT_EQ(prompter.texts(), QStringList({"数据接收成功！"}));
    EXPECT_EQ(writtenPayloads().back(), hex("01C2003C"));
    EXPECT_EQ(ws->currentName(), "备份");
    EXPECT_EQ(ws->file.caption(), "[备份] - Lumaro1.0版");
    EXPECT_EQ(screen(keys::kTime), 600);
    EXPECT_EQ(screen(keys::kPause), 12);
    EXPECT_EQ(screen(keys::kSound), 9);

    auto typed = sampleRows();
    typed.erase(typed.begin() + 3);
    const auto stored = ws->store.SelectFileRows("备份");
    ASSERT_EQ(stored.size(), typed.size());
    for (size_t i = 0; i < typed.size(); ++i) {
        RelationRow want = typed[i];
        want.fileName = "备份";
        EXPECT_EQ(stored[i], want) << i;
    }
    EXPECT_EQ(ws->table.rows(), 4);
    // The source file is untouched.
    EXPECT_EQ(ws->store.SelectFileRows("一楼").size(), 5u);
}

// A host without records (never given a table, or initialised since) gives no file: the
// upload says so and keeps nothing, so the same name stays free.
TEST_F(TableTransferTest, UploadOfAHostWithoutRecordsKeepsNothing) {
    const QByteArray onlyParameters = TableImage::build(SystemParameters{.sound = 2}, {}).bytes;
    ASSERT_EQ(onlyParameters.size(), 32);
    for (const QByteArray& image : {QByteArray(), onlyParameters}) {
        host->setTableImage(image);
        prompter.shown.clear();
        EXPECT_FALSE(UploadBackup(*ws, "空表"));
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, QStringLiteral("主机中没有任何记录，未创建文件 空表！"));
        EXPECT_EQ(prompter.shown[0].title, kAppTitle);
        EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(ws->table.rows(), 0);
        EXPECT_TRUE(settings.writeOrder.isEmpty());
        EXPECT_TRUE(ws->store.ListFileNames().isEmpty());
    }
}

TEST_F(TableTransferTest, UploadFirstReplyWithBadChecksumStoresNothing) {
    host->armBadChecksum(1);
    EXPECT_FALSE(UploadBackup(*ws, "备份"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "接受数据不正确，请检查主机是否正常工作！");
    EXPECT_EQ(prompter.shown[0].title, "警告");
    EXPECT_TRUE(settings.writeOrder.isEmpty());
    EXPECT_EQ(ws->currentName(), "备份");  // the new, empty file stays open
    EXPECT_EQ(ws->table.rows(), 0);
}

// An upload that goes wrong anywhere keeps nothing: no rows, and the profile as it was.
TEST_F(TableTransferTest, AFailedUploadKeepsNeitherRowsNorParameters) {
    struct Case {
        const char* what;
        std::function<void(EmulatedHost&)> arm;
    };
    const std::vector<Case> cases = {
        {"first reply with a wrong report id",
         [](EmulatedHost& h) { h.armReplyFault(ReplyFault::WrongReportId, 1); }},
        {"first reply in the wrong direction",
         [](EmulatedHost& h) { h.armReplyFault(ReplyFault::WrongDirection, 1); }},
        {"second of three with a bad checksum", [](EmulatedHost& h) { h.armBadChecksum(2); }},
        {"third of three too long",
         [](EmulatedHost& h) { h.armReplyFault(ReplyFault::LengthTooLarge, 3); }}};
    std::vector<RelationRow> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(callRow(QString::asprintf("%05X", i), "1", "ABCD", {}, {}, {}));
    const SystemParameters hostParams{.sound = 2, .time = 90, .num = 3, .pause = 40, .voice = 1};
    for (const Case& c : cases) {
        host->clearFaults();
        host->setTableImage(TableImage::build(hostParams, rows).bytes);
        c.arm(*host);
        prompter.shown.clear();
        const QString name = QString::fromLatin1(c.what);
        EXPECT_FALSE(UploadBackup(*ws, name)) << c.what;
        EXPECT_EQ(prompter.texts(), QStringList({"数据接收失败！"})) << c.what;
        EXPECT_TRUE(settings.writeOrder.isEmpty()) << c.what;
        EXPECT_TRUE(ws->store.SelectFileRows(name).empty()) << c.what;
        // Every reply was read.
        EXPECT_EQ(host->pendingReplyCount(), 0) << c.what;
    }

    // The same upload that arrives whole keeps both.
    host->clearFaults();
    prompter.shown.clear();
    EXPECT_TRUE(UploadBackup(*ws, "whole"));
    EXPECT_EQ(screen(keys::kTime), 90);
    EXPECT_EQ(screen(keys::kPause), 40);
    EXPECT_EQ(ws->store.SelectFileRows("whole").size(), 3u);
}

TEST_F(TableTransferTest, AProfileThatCannotBeWrittenFailsTheUpload) {
    std::vector<RelationRow> rows = {callRow("A1B2C", "1", "ABCD", {}, {}, {})};
    host->setTableImage(TableImage::build(SystemParameters{}, rows).bytes);
    settings.failWrites = true;
    EXPECT_FALSE(UploadBackup(*ws, "备份"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, MemorySettings::kFailureMessage);
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Error);
    EXPECT_TRUE(ws->store.SelectFileRows("备份").empty());
}

TEST_F(TableTransferTest, UploadWithSilentHost) {
    host->armSilent();
    EXPECT_FALSE(UploadBackup(*ws, "备份"));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(log.lines.contains("从设备读取数据超时，无法读取"));
    EXPECT_EQ(ws->currentName(), "备份");
}

TEST_F(TableTransferTest, UploadWithoutHost) {
    host->unplug();
    EXPECT_FALSE(UploadBackup(*ws, "备份"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "下发数据失败，请重新发送！");
    EXPECT_EQ(prompter.shown[0].title, "失败1");
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Exclamation);
}

TEST_F(TableTransferTest, UploadedDecoyOfAnotherCommandFails) {
    host->armOtherCommandFirst();
    EXPECT_FALSE(UploadBackup(*ws, "备份"));
    EXPECT_EQ(prompter.texts(), QStringList({"数据接收失败！"}));
}

}  // namespace
}  // namespace zarvo::test
