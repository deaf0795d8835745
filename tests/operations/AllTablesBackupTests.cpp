/*
 * Checks the backup of all tables to one JSON document and its restore, along with the stopping of
 * long table work. Tests seed two configuration files in the fixture's store, export them, and
 * import them into the same store or, after moveTo, into an empty one. They then compare rows,
 * file bytes and the texts shown to the user. Progress and stopping share one signal of the
 * workspace: the work reports through transferChanged, and a slot on it asks for the stop while
 * the work is still running.
 */
#include "operations/AllTablesBackup.h"

#include "model/ConfigFileLock.h"
#include "operations/TableExport.h"
#include "operations/TableImport.h"
#include "operations/TableWork.h"
#include "operations/WorkspaceFixture.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace zarvo::test {
namespace {

// Takes the rows by value, so the caller's stay as they are. Restored rows can then be compared in
// full with the originals, apart from the file name.
std::vector<RelationRow> renamed(std::vector<RelationRow> rows, const QString& name) {
    for (RelationRow& r : rows) r.fileName = name;
    return rows;
}

class AllTablesBackupTest : public WorkspaceFixture {
protected:
    // Two files with the hard texts; count rows in 大厅.
    void seed(int count = 3) {
        ASSERT_TRUE(ws->store.beginTransaction());
        for (int i = 0; i < count; ++i) {
            // Each code takes keys 1 to 9 before the next one starts, so no code and key pair
            // repeats. For i = 1499, 1499 / 9 is 166 with remainder 5, giving code "000A6" and key
            // "6".
            RelationRow r = row(QStringLiteral("%1").arg(i / 9, 5, 16, QLatin1Char('0')).toUpper(),
                                QString::number(i % 9 + 1), QStringLiteral("呼叫"));
            r.fileName = QStringLiteral("大厅");
            r.name = QStringLiteral("8'%1").arg(i % 10);
            r.cancels[2] = QStringLiteral("包厢");
            // The comma and the double quotes need quoting or escaping in both the CSV and the
            // JSON output.
            r.noticeVoice = QStringLiteral("/v/a, \"b\".mp3");
            ASSERT_TRUE(ws->store.InsertRow(r));
        }
        RelationRow other = row(QStringLiteral("0ABCD"), QStringLiteral("1"));
        other.fileName = QStringLiteral("O'Neil");
        ASSERT_TRUE(ws->store.InsertRow(other));
        ASSERT_TRUE(ws->store.commit());
    }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Asks for a stop once the work has reported step done steps.
    void cancelAt(int step) {
        // The connection outlives this call and stops every later work on ws until it is
        // disconnected. Reports with running false are passed over, so the closing report of a
        // work does not ask for another stop.
        QObject::connect(ws.get(), &Workspace::transferChanged,
                         [this, step](const TransferStatus& s) {
                             if (s.running && s.done >= step) ws->requestCancel();
                         });
    }
};

TEST_F(AllTablesBackupTest, RoundTripIntoAnotherProgramFolder) {
    seed();
    ASSERT_TRUE(ExportAllTables(*ws, path("all.json")));
    EXPECT_EQ(prompter.shown.back().text, QStringLiteral("已备份 2 个配置文件。"));
    // Read before moveTo, because the store is a different one afterwards.
    const auto hall = ws->store.SelectFileRows(QStringLiteral("大厅"));
    const auto other = ws->store.SelectFileRows(QStringLiteral("O'Neil"));

    QTemporaryDir elsewhere;
    moveTo(elsewhere.path());
    ASSERT_TRUE(ImportAllTables(*ws, path("all.json")));
    EXPECT_EQ(prompter.shown.back().text, QStringLiteral("已恢复 2 个配置文件。"));
    EXPECT_EQ(ws->store.SelectFileRows(QStringLiteral("大厅")), hall);
    EXPECT_EQ(ws->store.SelectFileRows(QStringLiteral("O'Neil")), other);
    EXPECT_TRUE(ws->currentName().isEmpty());  // nothing is opened
    // Equal bytes from a second export show that the restore lost nothing the document holds, and
    // that the output does not depend on the folder.
    ASSERT_TRUE(ExportAllTables(*ws, path("again.json")));
    EXPECT_EQ(readAll(path("again.json")), readAll(path("all.json")));
}

TEST_F(AllTablesBackupTest, NamesThatAreTakenGetTheFirstFreeNumber) {
    seed();
    ASSERT_TRUE(ExportAllTables(*ws, path("all.json")));
    const auto hall = ws->store.SelectFileRows(QStringLiteral("大厅"));
    // 大厅(2) is a voice folder already, O'Neil(2) a new file open in another window.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("大厅(2)"))));
    ConfigFileLock window(dir.path() + QLatin1Char('/'));
    // This name has no rows and no folder, only a lock. With the rows of the originals and the
    // folder above, each way of being taken is covered, and both names move on to (3).
    ASSERT_TRUE(window.acquire(QStringLiteral("O'Neil(2)")));

    ASSERT_TRUE(ImportAllTables(*ws, path("all.json")));
    EXPECT_EQ(prompter.shown.back().text,
              QStringLiteral("已恢复 2 个配置文件。\n以下文件名称已被占用，已改用新名称：\n"
                             "O'Neil → O'Neil(3)\n大厅 → 大厅(3)"));
    EXPECT_EQ(ws->store.SelectFileRows(QStringLiteral("大厅(3)")),
              renamed(hall, QStringLiteral("大厅(3)")));
    EXPECT_EQ(ws->store.SelectFileRows(QStringLiteral("O'Neil(3)")).size(), 1u);
    EXPECT_EQ(ws->store.SelectFileRows(QStringLiteral("大厅")), hall);  // the old ones stay
    // Two originals and two restored files; a name that is only a folder or a lock is not listed.
    EXPECT_EQ(ws->store.ListFileNames().size(), 4);
    // The locks of the restore are let go.
    ConfigFileLock later(dir.path() + QLatin1Char('/'));
    EXPECT_TRUE(later.acquire(QStringLiteral("大厅(3)")));
}

TEST_F(AllTablesBackupTest, ADamagedDocumentStoresNothing) {
    seed();
    ASSERT_TRUE(ExportAllTables(*ws, path("all.json")));
    QTemporaryDir elsewhere;
    moveTo(elsewhere.path());
    QByteArray bad = readAll(path("all.json"));
    // G is no hex digit, while the JSON stays well formed, so the check of the row has to refuse
    // it. The sound rows of 大厅 must not be stored either. If the text were not found, the import
    // would succeed and the test fail.
    bad.replace("\"code\": \"0ABCD\"", "\"code\": \"0ABCG\"");
    writeAll(path("bad.json"), bad);
    // Without its last 20 bytes the document is never closed, so it fails as JSON.
    writeAll(path("cut.json"), readAll(path("all.json")).chopped(20));
    for (const char* file : {"bad.json", "cut.json", "missing.json"}) {
        SCOPED_TRACE(file);
        prompter.shown.clear();
        EXPECT_FALSE(ImportAllTables(*ws, path(file)));
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].title, kImportFailedTitle);
        EXPECT_TRUE(ws->store.ListFileNames().isEmpty());
    }
    // The list is cleared in each round, so this is the message for missing.json, which must stay
    // last in the loop.
    EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral("无法读取文件")));
}

// A stop during any long table work keeps nothing half done: the store holds no row of it, the
// file written keeps its old bytes, and what happened is said.
TEST_F(AllTablesBackupTest, ACancelLeavesNothingHalfDone) {
    // Enough rows for the work to report progress before it is finished; with a few rows a stop
    // could come too late.
    seed(1500);
    ASSERT_TRUE(ExportTable(*ws, QStringLiteral("大厅"), path("t.csv")));
    ASSERT_TRUE(ExportAllTables(*ws, path("all.json")));
    const QByteArray table = readAll(path("t.csv"));
    const QByteArray all = readAll(path("all.json"));
    ASSERT_GT(table.size(), kWriteStep);  // written in several steps
    writeAll(path("old.json"), "old");
    writeAll(path("old.csv"), "old");
    const QStringList names = ws->store.ListFileNames();

    std::vector<TransferStatus> reports;
    QObject::connect(ws.get(), &Workspace::transferChanged,
                     [&](const TransferStatus& s) { reports.push_back(s); });
    // Connected only after the exports above, which have to run to their end.
    cancelAt(1);
    struct Case {
        const char* what;
        std::function<bool()> run;
        QString said;
    };
    const std::vector<Case> cases = {
        {"import", [&] { return ImportTable(*ws, path("t.csv"), QStringLiteral("新")); },
         QStringLiteral("已取消：没有保存任何数据。")},
        {"restore", [&] { return ImportAllTables(*ws, path("all.json")); },
         QStringLiteral("已取消：没有保存任何数据。")},
        {"backup", [&] { return ExportAllTables(*ws, path("old.json")); },
         QStringLiteral("已取消：文件没有写入，原有文件保持不变。")},
        {"export", [&] { return ExportTable(*ws, QStringLiteral("大厅"), path("old.csv")); },
         QStringLiteral("已取消：文件没有写入，原有文件保持不变。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reports.clear();
        prompter.shown.clear();
        EXPECT_FALSE(c.run());
        EXPECT_EQ(prompter.shown.back().text, c.said);
        // The restore would have to use new names such as 大厅(2), as the originals are still there,
        // so any part of it that was kept would add a name here.
        EXPECT_EQ(ws->store.ListFileNames(), names);
        EXPECT_TRUE(ws->store.SelectFileRows(QStringLiteral("新")).empty());
        EXPECT_EQ(readAll(path("old.json")), "old");
        EXPECT_EQ(readAll(path("old.csv")), "old");
        // Exactly old.json and old.csv; a temporary file named after either one, hidden or not,
        // would raise the count.
        EXPECT_EQ(QDir(dir.path())
                      .entryList({QStringLiteral("old.*")}, QDir::Files | QDir::Hidden)
                      .size(),
                  2);
        ASSERT_GE(reports.size(), 2u);
        EXPECT_TRUE(reports.front().running);
        EXPECT_FALSE(reports.back().running);  // the bar and the stop button go away
        // The closing report still carries the point reached, short of the total, which shows the
        // work was cut off and did not merely end.
        EXPECT_LT(reports.back().done, reports.back().frames);
        // The request is used up with the work it stopped, so it cannot stop the next one.
        EXPECT_FALSE(ws->cancelRequested());
    }
    // Without a stop the same work goes through and tells its figures.
    QObject::disconnect(ws.get(), &Workspace::transferChanged, nullptr, nullptr);
    reports.clear();
    QObject::connect(ws.get(), &Workspace::transferChanged,
                     [&](const TransferStatus& s) { reports.push_back(s); });
    ASSERT_TRUE(ImportTable(*ws, path("t.csv"), QStringLiteral("新")));
    EXPECT_EQ(ws->store.SelectFileRows(QStringLiteral("新")).size(), 1500u);
    ASSERT_GE(reports.size(), 3u);
    // The last report only says that the work has ended, so the full figures are in the one before
    // it.
    EXPECT_EQ(transferText(reports[reports.size() - 2]),
              QStringLiteral("导入表格 100%，已保存 1500/1500 行，预计剩余 0 秒"));
    EXPECT_FALSE(reports.back().running);
    EXPECT_EQ(readAll(path("t.csv")), table);
}

}  // namespace
}  // namespace zarvo::test
