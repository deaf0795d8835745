/*
 * Checks that renaming, copying and removing a configuration file treat its rows in the store and
 * its voice folder on disk as one unit. The fixture seeds two files and keeps the rows of one as a
 * reference; the tests then compare rows, file names, voice bytes and folder entries after each
 * change. Successful changes come first, then refusals for a bad name or a held lock, and last
 * failures of the disk itself. In the failing cases both halves must still be in the old state.
 */
#include "operations/ConfigFileManagement.h"

#include "model/ConfigFileLock.h"
#include "operations/ConfigFiles.h"
#include "operations/WorkspaceFixture.h"
#include "support/Files.h"
#include "support/ScratchMount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace zarvo::test {
namespace {

// Gives the rows expected after a rename or a copy, where the file name is the one field that may
// differ. The rows are taken by value, so the reference passed in stays as it was.
std::vector<RelationRow> renamed(std::vector<RelationRow> rows, const QString& name) {
    for (RelationRow& r : rows) r.fileName = name;
    return rows;
}

// A test calls seed() before it uses hallRows or expectUnchanged(); until then the reference is
// empty. An ASSERT inside these helpers leaves the helper, not the test, so the test goes on after
// the failure is recorded.
class ConfigFileManagementTest : public WorkspaceFixture {
protected:
    // File 大厅 with three rows (one learned only, its other columns NULL) and a voice folder
    // with a file in a subfolder; file 其他 with one row.
    void seed() {
        // One row object is changed and inserted again: 00123 first, then 00124 after the learned
        // key. The row of 其他 is a copy of the second state, so it carries code 00124 as well.
        RelationRow call =
            row(QStringLiteral("00123"), QStringLiteral("1"), QStringLiteral("呼叫"));
        call.fileName = kHall;
        call.name = QStringLiteral("8'01");
        call.folder = QStringLiteral("VAVOR_00");
        call.mp3Name = QStringLiteral("001.mp3");
        ASSERT_TRUE(ws->store.InsertRow(call));
        ASSERT_TRUE(
            ws->store.InsertLearnedKey(QStringLiteral("0ABCD"), QStringLiteral("2"), kHall));
        call.code = QStringLiteral("00124");
        ASSERT_TRUE(ws->store.InsertRow(call));
        RelationRow other = call;
        other.fileName = kOther;
        ASSERT_TRUE(ws->store.InsertRow(other));
        // 其他 gets no voice folder, which lets a test copy a file that has rows but nothing on
        // disk.
        writeVoice(kHall, "voice");
        // The reference is read back from the store rather than built from the inserted rows, so
        // it holds the stored order and the NULL columns exactly as later reads return them.
        hallRows = ws->store.SelectFileRows(kHall);
        ASSERT_EQ(hallRows.size(), 3u);
    }

    // The voice lies one level below the folder of the file, so a change that handled just the top
    // level would lose it. The data reaches the disk when f is closed at the end of the function.
    void writeVoice(const QString& file, const QByteArray& bytes) {
        const QString folder = dir.filePath(file + QStringLiteral("/VAVOR_00"));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile f(folder + QStringLiteral("/001.mp3"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray voice(const QString& file) const {
        return readAll(dir.filePath(file + QStringLiteral("/VAVOR_00/001.mp3")));
    }

    // The program folder holds nothing but the database, the locks and the voice folders of
    // names: no folder left aside by a change.
    QStringList entries() const {
        // Hidden entries are listed too, so a temporary folder whose name starts with a dot would
        // be noticed. The two names removed next are the expected residents.
        QStringList list =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        list.removeAll(QStringLiteral("Database"));
        list.removeAll(QStringLiteral(".locks"));
        // Sorting by character code makes the order independent of the directory listing: 占用 comes
        // before 大厅.
        list.sort();
        return list;
    }

    // The state before any change: both files, the voice folder of 大厅 only.
    void expectUnchanged() {
        // Rows and folder are both compared, since a change that failed halfway could leave one of
        // them right. The count of two names catches a half-made third file.
        EXPECT_EQ(ws->store.SelectFileRows(kHall), hallRows);
        EXPECT_EQ(ws->store.ListFileNames().size(), 2);
        EXPECT_EQ(voice(kHall), "voice");
        EXPECT_EQ(entries(), QStringList{kHall});
    }

    const QString kHall = QStringLiteral("大厅");
    const QString kOther = QStringLiteral("其他");
    std::vector<RelationRow> hallRows;
};

// One file goes through a rename, a copy and a removal in turn, so each step also checks that the
// one before left usable data.
TEST_F(ConfigFileManagementTest, RowsAndVoiceFolderChangeTogether) {
    seed();
    ASSERT_TRUE(RenameConfigFile(*ws, kHall, QStringLiteral("前台")));
    EXPECT_EQ(ws->store.SelectFileRows(QStringLiteral("前台")),
              renamed(hallRows, QStringLiteral("前台")));
    EXPECT_TRUE(ws->store.SelectFileRows(kHall).empty());
    EXPECT_EQ(voice(QStringLiteral("前台")), "voice");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("前台")});

    // The target is the name the rename just gave up, so this fails if rows, folder or lock of the
    // old name were still there. Afterwards the store lists three files: 前台, 大厅 and 其他.
    ASSERT_TRUE(CopyConfigFile(*ws, QStringLiteral("前台"), kHall));
    EXPECT_EQ(ws->store.SelectFileRows(kHall), hallRows);  // NULLs stay NULL, order kept
    EXPECT_EQ(ws->store.SelectFileRows(QStringLiteral("前台")),
              renamed(hallRows, QStringLiteral("前台")));
    EXPECT_EQ(voice(kHall), "voice");
    EXPECT_EQ(voice(QStringLiteral("前台")), "voice");
    EXPECT_EQ(ws->store.ListFileNames().size(), 3);

    // Removal asks for confirmation, so the answer must be queued before the call.
    prompter.answers = {MsgResult::Ok};
    ASSERT_TRUE(RemoveConfigFile(*ws, QStringLiteral("前台")));
    EXPECT_TRUE(ws->store.SelectFileRows(QStringLiteral("前台")).empty());
    EXPECT_EQ(entries(), QStringList{kHall});
    EXPECT_EQ(ws->store.SelectFileRows(kOther).size(), 1u);  // the other file untouched

    // A file without a voice folder is changed as well.
    ASSERT_TRUE(CopyConfigFile(*ws, kOther, QStringLiteral("其他二")));
    EXPECT_EQ(ws->store.SelectFileRows(QStringLiteral("其他二")).size(), 1u);
    EXPECT_EQ(entries(), QStringList{kHall});
}

// Each case must return false, show exactly one box with the given text and leave rows and folders
// alone. expectUnchanged() does not fit here because of the additional folder 占用.
TEST_F(ConfigFileManagementTest, RefusalsChangeNothing) {
    seed();
    // A folder without rows in the store: the name is free as a file but taken on disk.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("占用"))));
    struct Case {
        const char* what;
        std::function<bool()> run;
        QString message;
    };
    // A second lock object on the same program folder plays the other window. It is declared
    // before the cases because their lambdas refer to it when the loop runs them.
    ConfigFileLock elsewhere(dir.path() + QLatin1Char('/'));
    const std::vector<Case> cases = {
        {"rename to an existing name", [&] { return RenameConfigFile(*ws, kHall, kOther); },
         QStringLiteral("所起的文件名已存在，请重新设置！")},
        {"copy to an empty name", [&] { return CopyConfigFile(*ws, kHall, QString()); },
         QStringLiteral("请填写文件名称再进行操作！")},
        {"rename to a path", [&] { return RenameConfigFile(*ws, kHall, QStringLiteral("../x")); },
         QStringLiteral("文件名称不能包含 / \\ 或控制字符，也不能是 . 或 ..！")},
        {"copy onto a folder", [&] { return CopyConfigFile(*ws, kHall, QStringLiteral("占用")); },
         QStringLiteral("文件夹 %1 已存在，请换一个名称！")
             .arg(dir.filePath(QStringLiteral("占用")))},
        {"rename a missing file",
         [&] { return RenameConfigFile(*ws, QStringLiteral("无"), QStringLiteral("有")); },
         QStringLiteral("配置文件 无 不存在。")},
        {"rename the file open here",
         [&] {
             // The file is closed again within the case; left open, it would make the later cases
             // fail for the wrong reason.
             ws->file.open(kHall);
             const bool done = RenameConfigFile(*ws, kHall, QStringLiteral("新"));
             ws->file.close();
             return done;
         },
         kFileInUseMessage},
        {"remove a file open in another window",
         [&] {
             // Only one box is allowed per case, so the lock must be refused before the question
             // about deleting is asked.
             EXPECT_TRUE(elsewhere.acquire(kHall));
             const bool done = RemoveConfigFile(*ws, kHall);
             elsewhere.release();
             return done;
         },
         kFileInUseMessage},
        {"copy onto a new name open in another window",
         [&] {
             // No rows and no folder exist for 新, so the lock alone stands in the way: a copy
             // needs its target name as well as its source.
             EXPECT_TRUE(elsewhere.acquire(QStringLiteral("新")));
             const bool done = CopyConfigFile(*ws, kHall, QStringLiteral("新"));
             elsewhere.release();
             return done;
         },
         kFileInUseMessage},
        {"remove, cancelled",
         [&] {
             // Here the one box shown is the question itself, and the cancel must not be followed
             // by a message.
             prompter.answers = {MsgResult::Cancel};
             return RemoveConfigFile(*ws, kHall);
         },
         QStringLiteral("确定要删除配置文件 大厅 及其语音文件夹吗？删除后无法恢复。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is emptied for each case, so the count of one below covers this case alone.
        prompter.shown.clear();
        EXPECT_FALSE(c.run());
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, c.message);
        EXPECT_EQ(ws->store.SelectFileRows(kHall), hallRows);
        EXPECT_EQ(ws->store.ListFileNames().size(), 2);
        EXPECT_EQ(voice(kHall), "voice");
        EXPECT_EQ(entries(), (QStringList{QStringLiteral("占用"), kHall}));
    }
    // The locks of a refused change are let go: the names open again.
    EXPECT_TRUE(OpenFile(*ws, kHall));
}

// The program folder moves to a mount of 2 MiB that the test can fill. The file is built there by
// hand instead of with seed(), which writes below the first folder.
TEST_F(ConfigFileManagementTest, AFullDiskLeavesTheOldState) {
    ScratchMount disk(2 * 1024 * 1024);
    ZARVO_SKIP_UNLESS_MOUNTED(disk);
    moveTo(disk.path());
    RelationRow r = row(QStringLiteral("00123"), QStringLiteral("1"));
    r.fileName = QStringLiteral("a");
    ASSERT_TRUE(ws->store.InsertRow(r));
    const QString folder = disk.filePath(QStringLiteral("a/VAVOR_00"));
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        // The block closes the file, so its 64 KiB are written out before the rest of the disk is
        // filled.
        QFile f(folder + QStringLiteral("/001.mp3"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64 * 1024, 'v'));
    }
    disk.fill();
    // The copy of the folder does not fit; the rows are not stored either.
    EXPECT_FALSE(CopyConfigFile(*ws, QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_TRUE(ws->store.SelectFileRows(QStringLiteral("b")).empty());
    EXPECT_FALSE(QFileInfo::exists(disk.filePath(QStringLiteral("b"))));
    // Lists everything on the disk, hidden names included, to show that no partial copy was left
    // under another name. The filler, the database and the locks are expected and taken out.
    QStringList left =
        QDir(disk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    left.removeAll(QStringLiteral("filler"));
    left.removeAll(QStringLiteral("Database"));
    left.removeAll(QStringLiteral(".locks"));
    EXPECT_EQ(left, QStringList{QStringLiteral("a")});
    // The same copy works once there is room. That ties the failure to the space and shows that
    // the failed try did not leave b occupied.
    disk.unfill();
    EXPECT_TRUE(CopyConfigFile(*ws, QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_EQ(readAll(disk.filePath(QStringLiteral("b/VAVOR_00/001.mp3"))).size(), 64 * 1024);
}

// The data is seeded while the folder can still be written; the workspace then moves to the
// mounted view of that same folder.
TEST_F(ConfigFileManagementTest, AReadOnlyProgramFolderLeavesTheOldState) {
    seed();
    ScratchMount view(dir.path());
    ZARVO_SKIP_UNLESS_MOUNTED(view);
    moveTo(view.path());
    // Removal has to get past its question to reach the folder; a cancel would return false as
    // well and prove nothing about the disk.
    prompter.answers = {MsgResult::Ok};
    EXPECT_FALSE(RenameConfigFile(*ws, kHall, QStringLiteral("前台")));
    EXPECT_FALSE(RemoveConfigFile(*ws, kHall));
    EXPECT_FALSE(CopyConfigFile(*ws, kHall, QStringLiteral("前台")));
    expectUnchanged();
}

}  // namespace
}  // namespace zarvo::test
