/*
 * Checks that names the program uses for its own folder entries cannot be given to a configuration
 * file, while similar names can. The fixture fills the store and the program folder with known
 * rows and files, and the tests run the commands that create, import, rename, copy or remove, then
 * compare store and folder with that starting state. Rows that already carry such a name must
 * still open, rename and go away without harm to the entry on disk. The last test takes the paths
 * from the code that makes them, so a new kind of entry has to be added to its list by hand.
 */
#include "common/ProgramFolder.h"
#include "model/AllTablesJson.h"
#include "model/ConfigFileLock.h"
#include "model/ConfigNames.h"
#include "model/HostBackupNames.h"
#include "model/TableFile.h"
#include "operations/AllTablesBackup.h"
#include "operations/ConfigFileManagement.h"
#include "operations/ConfigFiles.h"
#include "operations/CreateDialogLogic.h"
#include "operations/HostBackup.h"
#include "operations/TableImport.h"
#include "operations/WorkspaceFixture.h"
#include "simhost/SharedHostFile.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace zarvo::test {
namespace {

// The names the program keeps for itself, as a user might type them.
const QStringList kReserved = {
    QStringLiteral("Database"),
    QStringLiteral("database"),
    QStringLiteral("backups"),
    QStringLiteral("BACKUPS"),
    QStringLiteral("set.txt"),
    QStringLiteral("Set.TXT"),
    QStringLiteral(".locks"),
    QStringLiteral(".Locks"),
    QStringLiteral(".hidden"),
    QStringLiteral("..."),
    QStringLiteral("simulated-host.json"),
};

class ReservedNameTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        WorkspaceFixture::SetUp();
        RelationRow r = row(QStringLiteral("00123"), QStringLiteral("1"), QStringLiteral("呼叫"));
        r.fileName = kHall;
        ASSERT_TRUE(ws->store.InsertRow(r));
        // Read back from the store instead of reusing r, so later comparisons are between two
        // stored forms of the same row.
        hallRows = ws->store.SelectFileRows(kHall);
        // The contents here and in set.txt are plain markers, not real data; they only need to be
        // recognised again by expectEntriesKept.
        writeAll(dir.filePath(QStringLiteral("backups/20240101-120000.json")), "backup");
        writeAll(dir.filePath(QStringLiteral("set.txt")), "settings");
        rows = {row(QStringLiteral("00456"), QStringLiteral("2"), QStringLiteral("呼叫"))};
        writeAll(dir.filePath(QStringLiteral("t.csv")),
                 encodeTableFile(TableFileFormat::Csv, rows, std::nullopt));
        // Lands in the backups folder beside the marker file, which is why expectEntriesKept lists
        // two names there. It is also the source for the "restore" way.
        writeAll(hostBackupPath(ws->programFolder, QStringLiteral("20240102-120000.json")),
                 encodeTableFile(TableFileFormat::Json, rows, std::nullopt));
    }

    // The program's own entries as they were, whatever was asked.
    void expectEntriesKept() {
        EXPECT_EQ(readAll(dir.filePath(QStringLiteral("backups/20240101-120000.json"))), "backup");
        // Comparing the whole listing catches a file added to the folder as well as one removed or
        // renamed.
        EXPECT_EQ(QDir(dir.filePath(QStringLiteral("backups")))
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("20240101-120000.json"),
                               QStringLiteral("20240102-120000.json")}));
        EXPECT_EQ(readAll(dir.filePath(QStringLiteral("set.txt"))), "settings");
        EXPECT_TRUE(QFileInfo(databasePath(ws->programFolder)).isFile());
    }

    const QString kHall = QStringLiteral("大厅");
    std::vector<RelationRow> hallRows;
    std::vector<RelationRow> rows;
};

TEST_F(ReservedNameTest, EveryWayOfMakingANameRefusesTheProgramsOwn) {
    struct Way {
        const char* what;
        std::function<bool(const QString&)> make;
    };
    // Each way returns true only if the name was accepted, so one loop can check them all. The
    // lambdas capture by reference and are used only inside this test.
    const std::vector<Way> ways = {
        {"new", [&](const QString& n) { return NewFile(*ws, n); }},
        {"name dialog",
         [&](const QString& n) {
             // The dialog is driven as a user would: started, its name box filled, then confirmed,
             // which is where the refusal is expected.
             CreateDialogLogic dialog(CreateDialogLogic::Mode::New, ws->programFolder, prompter,
                                      &ws->store);
             dialog.start();
             dialog.setNameBox(n);
             return dialog.confirm();
         }},
        {"import", [&](const QString& n) { return ImportTable(*ws, dir.filePath("t.csv"), n); }},
        {"restore",
         [&](const QString& n) {
             return ImportTable(*ws, hostBackupPath(ws->programFolder, "20240102-120000.json"), n);
         }},
        {"import-all",
         [&](const QString& n) {
             // Here the name comes from inside the file, not from an argument, so a file holding
             // one table under the reserved name is written anew for each try.
             writeAll(dir.filePath("all.json"), encodeAllTablesJson({{n, rows}}));
             return ImportAllTables(*ws, dir.filePath("all.json"));
         }},
        {"rename", [&](const QString& n) { return RenameConfigFile(*ws, kHall, n); }},
        {"copy", [&](const QString& n) { return CopyConfigFile(*ws, kHall, n); }},
    };
    // 11 names by 7 ways make 77 attempts on one workspace. An attempt that changed something
    // would also spoil the later ones, so the full state is checked after each.
    for (const QString& name : kReserved) {
        for (const Way& way : ways) {
            SCOPED_TRACE(name.toStdString() + " by " + way.what);
            prompter.shown.clear();
            EXPECT_FALSE(way.make(name));
            ASSERT_FALSE(prompter.shown.empty());
            // The message repeats the name exactly as typed, so "BACKUPS" is not shown as
            // "backups". It is searched for in all the shown texts, which lets a way say more than
            // the refusal.
            const QString refusal =
                QStringLiteral("“%1”是程序自用的名称，请换一个名称！").arg(name);
            EXPECT_TRUE(prompter.texts().join(QLatin1Char('\n')).contains(refusal))
                << prompter.texts().join(QLatin1Char('\n')).toStdString();
            // Covers both sides of rename and copy: the source keeps its name and rows, and no
            // second name appears.
            EXPECT_EQ(ws->store.ListFileNames(), QStringList{kHall});
            EXPECT_EQ(ws->store.SelectFileRows(kHall), hallRows);
            EXPECT_NE(ws->currentName(), name);
            expectEntriesKept();
        }
    }
}

TEST_F(ReservedNameTest, OtherNamesAreStillMadeTheSameWays) {
    // Names close to the program's own but not them.
    ASSERT_TRUE(NewFile(*ws, QStringLiteral("Database1")));
    ASSERT_TRUE(ImportTable(*ws, dir.filePath("t.csv"), QStringLiteral("my.backups")));
    ASSERT_TRUE(RenameConfigFile(*ws, kHall, QStringLiteral("set")));
    // Copies from "set", so it depends on the rename just above having succeeded.
    ASSERT_TRUE(CopyConfigFile(*ws, QStringLiteral("set"), QStringLiteral("a.locks")));
    // Database1 is not expected here: making a new file does not by itself put its name among the
    // store's. The names come in alphabetical order, not in the order they were made.
    EXPECT_EQ(ws->store.ListFileNames(),
              (QStringList{QStringLiteral("a.locks"), QStringLiteral("my.backups"),
                           QStringLiteral("set")}));
}

// A database from an older version that holds such names still opens them, and rename is the
// way out: the rows take the new name, the program's entry of the old name stays where it is.
TEST_F(ReservedNameTest, AnOldNameOpensAndRenamesWithoutTouchingTheProgramsEntry) {
    for (const QString& old : {QStringLiteral("backups"), QStringLiteral("Database"),
                               QStringLiteral("set.txt"), QStringLiteral(".locks")}) {
        SCOPED_TRACE(old.toStdString());
        RelationRow r = row(QStringLiteral("00777"), QStringLiteral("1"), QStringLiteral("呼叫"));
        r.fileName = old;
        // Inserted straight into the store, because the commands would refuse to make this name.
        ASSERT_TRUE(ws->store.InsertRow(r));
        ASSERT_TRUE(OpenFile(*ws, old));
        EXPECT_EQ(ws->table.rows(), 1);
        // Closed first, so that copy and rename work on a file that is not the current one.
        ws->file.close();

        ASSERT_TRUE(CopyConfigFile(*ws, old, QStringLiteral("副本")));
        // A file or folder of this name would mean that the program's own entry was copied as if
        // it belonged to the configuration.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("副本"))));
        ASSERT_TRUE(RenameConfigFile(*ws, old, QStringLiteral("新名")));
        EXPECT_TRUE(ws->store.SelectFileRows(old).empty());
        EXPECT_EQ(ws->store.SelectFileRows(QStringLiteral("新名")).size(), 1u);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("新名"))));
        expectEntriesKept();

        // Removing such a name removes its rows, never the program's entry.
        RelationRow again = r;
        // The rename moved the row away, so the old name needs one again before its removal can be
        // tested.
        ASSERT_TRUE(ws->store.InsertRow(again));
        prompter.answers = {MsgResult::Ok};
        ASSERT_TRUE(RemoveConfigFile(*ws, old));
        EXPECT_TRUE(ws->store.SelectFileRows(old).empty());
        expectEntriesKept();
        // Checked separately because expectEntriesKept does not look at the lock folder.
        ASSERT_TRUE(QFileInfo(dir.filePath(QStringLiteral(".locks"))).isDir());
        // One Ok for each of the two removals. They clear the target names, which the next round
        // of the loop uses again.
        prompter.answers = {MsgResult::Ok, MsgResult::Ok};
        ASSERT_TRUE(RemoveConfigFile(*ws, QStringLiteral("新名")));
        ASSERT_TRUE(RemoveConfigFile(*ws, QStringLiteral("副本")));
    }
}

// Every entry the program makes in its folder is among the names it refuses.
TEST_F(ReservedNameTest, TheProgramsOwnEntriesAreAllReserved) {
    const QString folder = ws->programFolder;
    // The simulated host's table, in a file of its generation.
    EmulatedHost host(clock);
    SharedHostFile stateFile(host, EmulatedHost::defaultStatePath(folder));
    // Must succeed before the list below is built, since tablePath() is read from this state file.
    ASSERT_TRUE(stateFile.update([](EmulatedHost& h) { h.setTableImage(QByteArray(64, 'x')); }));
    const QStringList made = {
        stateFile.tablePath(),
        databasePath(folder),
        hostBackupPath(folder, QString()),
        ConfigFileLock(folder).lockFolder(),
        dir.filePath(QStringLiteral("set.txt")),
        EmulatedHost::defaultStatePath(folder),
        EmulatedHost::defaultStatePath(folder) + QStringLiteral(".lock"),
        EmulatedHost::defaultStatePath(folder) + QStringLiteral(".damaged"),
        EmulatedHost::defaultStatePath(folder) + QStringLiteral(".table"),
    };
    for (const QString& path : made) {
        // Only the first part of the path below the program folder matters, as that is what a
        // configuration name could collide with: "backups/20240102-120000.json" gives "backups",
        // and a file directly in the folder gives its own name.
        const QString entry = QDir(folder).relativeFilePath(path).section(QLatin1Char('/'), 0, 0);
        EXPECT_TRUE(isReservedConfigName(entry)) << entry.toStdString();
        EXPECT_FALSE(unsafeConfigNameMessage(entry).isEmpty()) << entry.toStdString();
    }
}

}  // namespace
}  // namespace zarvo::test
