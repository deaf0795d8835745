#include "common/WriteFailure.h"
#include "operations/BackupUpload.h"
#include "operations/CallerDeletion.h"
#include "operations/CallerLearning.h"
#include "operations/CorrespondenceSetter.h"
#include "operations/HostFixture.h"
#include "protocol/ProtocolTestUtil.h"
#include "protocol/TableImage.h"

#include "support/ScratchMount.h"

#include <functional>

namespace zarvo::test {
namespace {

const QString kFile = QStringLiteral("f");

// Every operation that writes rows, on a disk that takes no write: each says why and keeps
// nothing, and the profile is left alone.
class StoreFailureTest : public HostFixture {
protected:
    struct Operation {
        const char* what;
        std::function<bool()> run;
        QStringList before;  // the messages shown before the failure
        // The upload makes a new file current, whose lock file the same file system refuses
        // before the store is written: refused with the lock's words and the same cause.
        bool refusedByTheLock = false;
    };

    std::vector<Operation> operations() {
        return {
            {"learn",
             [this] {
                 host->queueKeyPress(QStringLiteral("BBBBB1"));
                 ws->keyCountText = QStringLiteral("3");
                 return LearnCaller(*ws) == 1;
             },
             {"数据发送成功！"}},
            {"set",
             [this] {
                 ws->table.setSelectedRow(1);
                 ws->table.setType(1, QStringLiteral("取消自身"));
                 return SetCorrespondence(*ws, 1);
             },
             {}},
            {"delete one",
             [this] { return DeleteCaller(*ws, 0); },
             {"确定要删除特征码为 0A3F7 的这组呼叫器?"}},
            {"delete all", [this] { return DeleteAllCallers(*ws); }, {"确定要删除所有特征码?"}},
            {"upload", [this] { return UploadBackup(*ws, QStringLiteral("备份")); }, {}, true},
        };
    }

    // File f with three call rows, and a host holding a table of 200 records.
    void seed() {
        ws->file.open(kFile, CurrentFile::Lock::None);
        for (int k = 1; k <= 3; ++k) {
            RelationRow r =
                callRow("0A3F7", QString::number(k), "ABCD", QStringLiteral("静止"), {}, {});
            r.fileName = kFile;
            ASSERT_TRUE(ws->store.InsertRow(r));
        }
        std::vector<RelationRow> hostRows;
        for (int i = 0; i < 200; ++i)
            hostRows.push_back(callRow(QString::asprintf("%05X", i), "1", "ABCD", {}, {}, {}));
        host->setTableImage(TableImage::build(SystemParameters{.sound = 2}, hostRows).bytes);
    }

    void runAll(const QString& cause, const std::function<void()>& beforeEach) {
        const std::vector<RelationRow> rows = ws->store.SelectFileRows(kFile);
        ASSERT_EQ(rows.size(), 3u);
        const QString failure =
            QStringLiteral("数据库写入失败（%1），没有保存任何更改！").arg(cause);
        for (const Operation& op : operations()) {
            openFile(kFile);
            beforeEach();
            prompter.shown.clear();
            EXPECT_FALSE(op.run()) << op.what;
            if (op.refusedByTheLock) {
                ASSERT_EQ(prompter.texts().size(), op.before.size() + 1) << op.what;
                const QString last = prompter.texts().last();
                // The lock folder or the lock file, whichever the file system refused first.
                EXPECT_TRUE(last.startsWith(QStringLiteral("无法")) &&
                            last.contains(QStringLiteral("文件锁")) && last.contains(cause))
                    << op.what << ": " << last.toStdString();
            } else {
                EXPECT_EQ(prompter.texts(), op.before + QStringList{failure}) << op.what;
            }
            EXPECT_EQ(prompter.shown.back().icon, MsgIcon::Error) << op.what;
            EXPECT_TRUE(ws->store.SelectFileRows(QStringLiteral("备份")).empty()) << op.what;
            EXPECT_EQ(ws->store.SelectFileRows(kFile), rows) << op.what;
            EXPECT_TRUE(settings.writeOrder.isEmpty()) << op.what;
        }
    }
};

TEST_F(StoreFailureTest, AFullDisk) {
    ScratchMount disk(2 * 1024 * 1024);
    ZARVO_SKIP_UNLESS_MOUNTED(disk);
    moveTo(disk.path());
    seed();
    runAll(cause::kDiskFull, [&] { disk.fill(); });
    // The same operations go through once there is room again.
    disk.unfill();
    openFile(kFile);
    EXPECT_TRUE(UploadBackup(*ws, QStringLiteral("备份")));
    EXPECT_EQ(ws->store.SelectFileRows(QStringLiteral("备份")).size(), 200u);
}

TEST_F(StoreFailureTest, AReadOnlyProgramFolder) {
    seed();
    ScratchMount view(dir.path());
    ZARVO_SKIP_UNLESS_MOUNTED(view);
    moveTo(view.path());
    runAll(cause::kReadOnly, [] {});
}

}  // namespace
}  // namespace zarvo::test
