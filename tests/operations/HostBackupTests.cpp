#include "model/HostBackupNames.h"
#include "model/TableFile.h"
#include "operations/HostBackup.h"
#include "operations/HostFixture.h"
#include "operations/HostMaintenance.h"
#include "operations/TableDownload.h"
#include "operations/TableImport.h"
#include "protocol/ProtocolTestUtil.h"
#include "protocol/TableImage.h"

#include "common/SettingsKeys.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace zarvo::test {
namespace {

const QByteArray kUploadRequest = QByteArray::fromHex("01C2003C");

class HostBackupTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        settings.values.remove(keys::kZarvo + QLatin1Char('/') + keys::kBackupHost);
        hostParams = SystemParameters{.sound = 4, .time = 120, .num = 3, .pause = 9, .voice = 1};
        hostRows = {callRow("11111", "1", "HOST", QStringLiteral("静止"), "VAVOR_02", "005.mp3"),
                    cancelOthersRow("22222", "3", {"HOST", "", "", "", ""})};
        host->setTableImage(TableImage::build(hostParams, hostRows).bytes);
    }

    QString backupFolder() const { return ws->programFolder + kHostBackupFolder; }
    QStringList backups() const { return QDir(backupFolder()).entryList(QDir::Files, QDir::Name); }
    // The backup file as an import reads it.
    TableFileContent readBackup(const QString& name) const {
        return readTableFile(backupFolder() + QLatin1Char('/') + name);
    }
    // The host's rows as the backup keeps them: what the host's records decode to.
    std::vector<RelationRow> hostRowsAsKept() const {
        std::vector<RelationRow> out;
        for (RelationRow r : hostRows) {
            r.noticeVoice.clear();
            r.voices = {};
            r.fileName.clear();
            out.push_back(r);
        }
        return out;
    }
    int uploadRequests() const {
        int n = 0;
        for (const QByteArray& p : writtenPayloads()) n += p == kUploadRequest ? 1 : 0;
        return n;
    }
    void expectHostBackup(const TableFileContent& kept) {
        ASSERT_TRUE(kept.ok());
        ASSERT_EQ(kept.rows.size(), hostRows.size());
        const auto want = hostRowsAsKept();
        for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(kept.rows[i], want[i]) << i;
        ASSERT_TRUE(kept.parameters.has_value());
        EXPECT_EQ(kept.parameters->sound, 4);
        EXPECT_EQ(kept.parameters->time, 120);
        EXPECT_EQ(kept.parameters->num, 3);
        EXPECT_EQ(kept.parameters->pause, 9);
        EXPECT_EQ(kept.parameters->voice, 1);
    }

    SystemParameters hostParams;
    std::vector<RelationRow> hostRows;
    std::vector<RelationRow> fileRows = {
        callRow("A1B2C", "1", "ABCD", QStringLiteral("闪烁"), "VAVOR_03", "012.mp3")};
};

// Before the frames of a download: the host's table as it was is in backups/, named after the
// date, the time and the host's serial string; it is no configuration file and the profile is
// untouched; then the download replaces the host's table.
TEST_F(HostBackupTest, DownloadBacksTheHostUpFirst) {
    clock.setDate(QDate(2026, 12, 15));
    clock.setTimeOfDay(QTime(10, 4, 5));
    openFileWith("一楼", fileRows);
    ASSERT_TRUE(DownloadTable(*ws)) << prompter.texts().join('|').toStdString();
    EXPECT_EQ(prompter.texts(), QStringList({"成功下发数据！"}));
    EXPECT_EQ(writtenPayloads().front(), kUploadRequest);

    ASSERT_EQ(backups(), QStringList({"20261215-100405-SIM00001.json"}));
    expectHostBackup(readBackup(backups()[0]));
    EXPECT_EQ(ws->store.ListFileNames(), QStringList({"一楼"}));
    EXPECT_TRUE(settings.writeOrder.isEmpty());
    EXPECT_EQ(host->tableImage().mid(32), TableImage::build({}, fileRows).bytes.mid(32));
}

// The backups are plain copies of the host's table: their folder is private whatever the
// umask.
TEST_F(HostBackupTest, TheBackupFolderIsPrivate) {
    const mode_t old = ::umask(0);
    const bool done = InitHost(*ws);
    ::umask(old);
    ASSERT_TRUE(done) << prompter.texts().join('|').toStdString();
    ASSERT_EQ(backups().size(), 1);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(backupFolder()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

// Before an initialisation clears the host; a host with an empty table gives an empty backup,
// which is no error.
TEST_F(HostBackupTest, InitBacksTheHostUpFirstAlsoWhenItIsEmpty) {
    ASSERT_TRUE(InitHost(*ws));
    ASSERT_EQ(backups().size(), 1);
    expectHostBackup(readBackup(backups()[0]));

    clock.advance(1000);
    prompter.shown.clear();
    ASSERT_TRUE(InitHost(*ws));  // the host's table is empty now
    EXPECT_EQ(prompter.texts(), QStringList({"数据发送成功！", "成功初始化主机！"}));
    ASSERT_EQ(backups().size(), 2);
    const TableFileContent empty = readBackup(backups()[1]);
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_TRUE(empty.parameters.has_value());
}

TEST_F(HostBackupTest, SwitchedOffNothingIsFetched) {
    settings.values.insert(keys::kZarvo + QLatin1Char('/') + keys::kBackupHost, 0);
    openFileWith("一楼", fileRows);
    ASSERT_TRUE(DownloadTable(*ws));
    ASSERT_TRUE(InitHost(*ws));
    EXPECT_EQ(uploadRequests(), 0);
    EXPECT_FALSE(QFileInfo::exists(backupFolder()));
}

// A backup that fails asks whether to go on without it: Cancel leaves the host as it was,
// OK goes on, and neither leaves a backup file.
TEST_F(HostBackupTest, AFailedBackupAsksWhetherToGoOn) {
    struct Case {
        const char* what;
        std::function<void()> fault;
        QString why;
    };
    const Case faults[] = {
        {"bad checksum", [&] { host->armBadChecksum(1); },
         "接受数据不正确，请检查主机是否正常工作！"},
        {"backups/ cannot be made",
         [&] {
             QFile f(backupFolder());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         {}},
    };
    int files = 0;
    for (const Case& c : faults) {
        for (const bool goOn : {false, true}) {
            for (const bool download : {true, false}) {
                SCOPED_TRACE(std::string(c.what) + (goOn ? " go on" : " stop") +
                             (download ? " download" : " init"));
                QFile::remove(backupFolder());
                host->setTableImage(TableImage::build(hostParams, hostRows).bytes);
                const QByteArray before = host->tableImage();
                prompter.shown.clear();
                prompter.answers = {goOn ? MsgResult::Ok : MsgResult::Cancel};
                host->clearWritten();
                c.fault();
                if (download) openFileWith(QStringLiteral("文件%1").arg(++files), fileRows);

                const bool done = download ? DownloadTable(*ws) : InitHost(*ws);
                EXPECT_EQ(done, goOn) << prompter.texts().join("|").toStdString();
                ASSERT_FALSE(prompter.shown.empty());
                const Shown& question = prompter.shown[0];
                EXPECT_EQ(question.title, "备份主机数据");
                EXPECT_EQ(question.buttons, MsgButtons::OkCancel);
                EXPECT_TRUE(question.text.startsWith("备份主机数据失败："));
                EXPECT_TRUE(question.text.contains(c.why)) << question.text.toStdString();
                EXPECT_EQ(uploadRequests(), 1);
                EXPECT_EQ(host->tableImage() == before, !goOn);
                EXPECT_TRUE(backups().isEmpty());
                ws->file.close();
            }
        }
    }
}

// A stop asked for while the backup's replies arrive (取消, Ctrl+C) ends the download there:
// the rest of the replies are read and dropped, nothing is sent and no backup is kept.
TEST_F(HostBackupTest, ACancelDuringTheBackupStopsTheDownload) {
    std::vector<RelationRow> many;
    for (int i = 0; i < 200; ++i)
        many.push_back(callRow(QString::asprintf("%05X", i), "1", "ABCD", {}, {}, {}));
    host->setTableImage(TableImage::build(hostParams, many).bytes);
    const QByteArray before = host->tableImage();
    openFileWith("一楼", fileRows);
    std::vector<TransferStatus> seen;
    QObject::connect(ws.get(), &Workspace::transferChanged,
                     [&](const TransferStatus& s) { seen.push_back(s); });
    int reads = 0;
    log.onAppend = [&](const QString& line) {
        if (line.startsWith(QStringLiteral("读:")) && ++reads == 12) ws->requestCancel();
    };
    EXPECT_FALSE(DownloadTable(*ws));
    ASSERT_EQ(prompter.shown.size(), 1u) << prompter.texts().join('|').toStdString();
    EXPECT_EQ(prompter.shown[0].title, "备份主机数据");
    EXPECT_TRUE(prompter.shown[0].text.startsWith("已取消：已接收 "));
    EXPECT_EQ(host->pendingReplyCount(), 0);
    EXPECT_EQ(writtenPayloads(), std::vector<QByteArray>{kUploadRequest});
    EXPECT_EQ(host->tableImage(), before);
    EXPECT_TRUE(backups().isEmpty());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().kind, TransferStatus::Kind::Upload);
    EXPECT_FALSE(seen.back().running);
    EXPECT_FALSE(ws->cancelRequested());
}

// The backups are listed newest first, and one is restored as a new configuration file with
// the host's rows as they were.
TEST_F(HostBackupTest, ABackupIsListedAndRestoredAsANewFile) {
    openFileWith("一楼", fileRows);
    ASSERT_TRUE(DownloadTable(*ws));
    clock.advance(2000);
    ASSERT_TRUE(DownloadTable(*ws));  // the host now holds the file's row
    const QStringList listed = ListHostBackups(ws->programFolder);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed,
              (QStringList{"20260101-000002-SIM00001.json", "20260101-000000-SIM00001.json"}));

    prompter.shown.clear();
    ASSERT_TRUE(ImportTable(*ws, hostBackupPath(ws->programFolder, listed[1]), "旧表"));
    const auto restored = ws->store.SelectFileRows("旧表");
    const auto want = hostRowsAsKept();
    ASSERT_EQ(restored.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        RelationRow r = want[i];
        r.fileName = "旧表";
        EXPECT_EQ(restored[i], r) << i;
    }
    EXPECT_EQ(ws->currentName(), "旧表");
    EXPECT_TRUE(settings.writeOrder.isEmpty());  // the host's parameters only when asked
}

// Each host keeps its newest 50 backups (the rule over ages is model_tests'); other files in
// backups/ are left alone.
TEST_F(HostBackupTest, OldBackupsAreDeleted) {
    ASSERT_TRUE(QDir().mkpath(backupFolder()));
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));
    clock.setDate(now.date());
    clock.setTimeOfDay(now.time());
    auto touch = [&](const QString& name) {
        QFile f(backupFolder() + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // 51 old ones of this host: with the new one, the two oldest are too many. 60 of another
    // host: ten too many.
    QStringList oldest;
    for (int i = 0; i < 51; ++i) {
        const QString name = HostBackupName::make(now.addDays(-40 - i), "SIM00001");
        touch(name);
        if (i >= 49) oldest << name;
    }
    QStringList otherOldest;
    for (int i = 0; i < 60; ++i) {
        const QString name = HostBackupName::make(now.addDays(-100 - i), "OTHER");
        touch(name);
        if (i >= 50) otherOldest << name;
    }
    touch("notes.txt");
    openFileWith("一楼", fileRows);
    ASSERT_TRUE(DownloadTable(*ws));
    const QStringList left = backups();
    for (const QString& gone : oldest + otherOldest)
        EXPECT_FALSE(left.contains(gone)) << gone.toStdString();
    EXPECT_TRUE(left.contains("notes.txt"));
    EXPECT_TRUE(left.contains(HostBackupName::make(now, "SIM00001")));
    EXPECT_EQ(left.size(), 50 + 50 + 1);
}

}  // namespace
}  // namespace zarvo::test
