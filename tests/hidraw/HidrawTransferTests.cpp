/*
 * Runs whole table transfers between a workspace and an emulated host behind a hidraw node, once
 * undisturbed and once with the host removed midway, in both directions. A download starts from
 * rows put in the store and opened as the current file; an upload starts from an image placed in
 * the host. Afterwards the tests compare both ends, the boxes shown and the log. The emulated host
 * is reached through node().withHost(), which lends it to a callback, so the helpers copy out what
 * they need.
 */
#include "hidraw/HidrawFixture.h"
#include "operations/BackupUpload.h"
#include "operations/TableDownload.h"
#include "operations/TableLoader.h"
#include "protocol/ProtocolTestUtil.h"
#include "protocol/TableImage.h"

#include <QFileInfo>

namespace zarvo::test {
namespace {

constexpr int kRows = 300;

class HidrawTransferTest : public HidrawFixture {
protected:
    // kRows call rows with distinct feature codes.
    static std::vector<RelationRow> manyRows() {
        std::vector<RelationRow> rows;
        for (int i = 0; i < kRows; ++i) {
            // The running number makes the rows distinct: codes go from 10000 to 1012B in hex, the
            // four-digit field from 0000 to 0299, the file names from 000.mp3 to 299.mp3.
            rows.push_back(callRow(QString::asprintf("%05X", 0x10000 + i), "1",
                                   QString::asprintf("%04d", i), QStringLiteral("闪烁"), "VAVOR_01",
                                   QString::asprintf("%03d.mp3", i % 1000)));
        }
        return rows;
    }

    // Stores rows under name and makes it the current, loaded file.
    void openFileWith(const QString& name, std::vector<RelationRow> rows) {
        // The rows go in as one transaction, which must be committed before the file is opened. A
        // failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(ws->store.beginTransaction());
        for (RelationRow& r : rows) {
            // The rows arrive without the name they are to be stored under. The vector is taken by
            // value, so the caller's rows stay unchanged.
            r.fileName = name;
            ASSERT_TRUE(ws->store.InsertRow(r));
        }
        ASSERT_TRUE(ws->store.commit());
        ASSERT_TRUE(ws->file.open(name));
        LoadTable(*ws);
    }

    static QByteArray imageOf(const std::vector<RelationRow>& rows) {
        return TableImage::build(SystemParameters{}, rows).bytes;
    }

    QByteArray hostImage() {
        QByteArray image;
        node().withHost([&](EmulatedHost& host) { image = host.tableImage(); });
        return image;
    }

    int framesWritten() {
        int frames = 0;
        node().withHost(
            [&](EmulatedHost& host) { frames = static_cast<int>(host.written().size()); });
        return frames;
    }

    // The log line after the first "其他错误": the device's own reason.
    QString reasonAfterOtherError() const {
        // Gives an empty string both when the error was never logged and when no line follows it,
        // so a comparison with a reason fails in either case.
        const int at = log.lines.indexOf(QStringLiteral("其他错误"));
        return at >= 0 && at + 1 < log.lines.size() ? log.lines[at + 1] : QString();
    }
};

TEST_F(HidrawTransferTest, DownloadOfThreeHundredRowsReachesTheHost) {
    openFileWith(QStringLiteral("一楼"), manyRows());

    EXPECT_TRUE(DownloadTable(*ws));

    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("成功下发数据！")});
    EXPECT_EQ(framesWritten(), TableImage::frameCountForRows(kRows));
    const QByteArray image = hostImage();
    // manyRows() gives the same rows at each call, so the expected image can be built anew here
    // instead of being kept from before the download.
    const QByteArray expected = imageOf(manyRows());
    ASSERT_EQ(image.size(), expected.size());
    // Bytes 6 to 8 are the PC's clock at the moment of the download.
    EXPECT_EQ(image.left(6), expected.left(6));
    EXPECT_EQ(image.mid(9), expected.mid(9));
}

TEST_F(HidrawTransferTest, UploadOfThreeHundredRowsStoresThemAll) {
    const QByteArray image = imageOf(manyRows());
    node().withHost([&](EmulatedHost& host) { host.setTableImage(image); });

    EXPECT_TRUE(UploadBackup(*ws, QStringLiteral("备份")));

    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("数据接收成功！")});
    const std::vector<RelationRow> stored = ws->store.SelectFileRows(QStringLiteral("备份"));
    const std::vector<RelationRow> sent = manyRows();
    ASSERT_EQ(stored.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        // The upload stores the rows under the backup's name, which the sent rows lack. With the
        // name filled in, whole rows can be compared, in the order they were sent.
        RelationRow want = sent[i];
        want.fileName = QStringLiteral("备份");
        EXPECT_EQ(stored[i], want) << i;
    }
    EXPECT_EQ(ws->table.rows(), kRows);
    // Every reply was read; none was left in the node.
    node().withHost([](EmulatedHost& host) { EXPECT_EQ(host.pendingReplyCount(), 0); });
}

TEST_F(HidrawTransferTest, RemovalDuringDownloadEndsItAsNotConnected) {
    openFileWith(QStringLiteral("一楼"), manyRows());
    // The host goes away after its 40th frame, so the transfer must need more than 40 for this to
    // cut it short.
    node().withHost([](EmulatedHost& host) { host.armUnplugAfterFrames(40); });

    EXPECT_FALSE(DownloadTable(*ws));

    EXPECT_TRUE(node().removed());
    EXPECT_EQ(framesWritten(), 40);
    // The frames that did arrive leave no partial table in the host: its image stays empty.
    EXPECT_TRUE(hostImage().isEmpty());
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("设备未连接，请连接设备！"),
                           QStringLiteral("主机中的对应关系表可能不完整，请重新下载！")}));
    EXPECT_EQ(reasonAfterOtherError(), QStringLiteral("No such device"));
    EXPECT_EQ(ws->link.HostConnected(), 0);
    // The node and its devices are gone: a search finds nothing.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/dev/hidraw0")));
    // Empties the log of the failed transfer, so that the check below sees what the new search
    // writes. With no device listed, that is nothing.
    log.lines.clear();
    EXPECT_EQ(ws->link.FindHost(), 0);
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(HidrawTransferTest, RemovalDuringUploadStoresNothing) {
    node().withHost([&](EmulatedHost& host) { host.setTableImage(imageOf(manyRows())); });
    // Five replies get through before the node goes. The count of read lines below confirms that
    // the upload had begun and was cut in the middle.
    node().removeAfterReads(5);

    EXPECT_FALSE(UploadBackup(*ws, QStringLiteral("备份")));

    EXPECT_TRUE(node().removed());
    // The link says why in the log; the upload has no box of its own for a lost reply.
    EXPECT_EQ(reasonAfterOtherError(), QStringLiteral("Input/output error"));
    EXPECT_EQ(log.lines.filter(QStringLiteral("读:")).size(), 5);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(ws->store.SelectFileRows(QStringLiteral("备份")).empty());
    // The backup's name has become the current one although no row was stored under it, and the
    // table on show is empty.
    EXPECT_EQ(ws->currentName(), QStringLiteral("备份"));
    EXPECT_EQ(ws->table.rows(), 0);
}

}  // namespace
}  // namespace zarvo::test
