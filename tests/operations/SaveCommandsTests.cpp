/*
 * Checks the commands that export to a .zvc file and how they remember the chosen path. Save asks
 * for a path only while ws->exportPath is empty, SaveAs asks each time, and WriteZvcExport writes
 * to a given path without remembering it. The scripted file dialog takes its answers from
 * files.saveAnswers and records a filter per question, so the size of files.filters tells how
 * often the user was asked.
 */
#include "operations/SaveCommands.h"

#include "model/ZvcExport.h"
#include "operations/TableLoader.h"
#include "operations/WorkspaceFixture.h"
#include "support/Files.h"

#include <QFile>

namespace zarvo {
namespace {

using test::readAll;

class SaveTest : public test::WorkspaceFixture {
protected:
    QString exportPath(const QString& name) const { return dir.filePath(name); }
};

// An export leaves the current file, its name, its lock and the grid as they were.
TEST_F(SaveTest, FirstSaveAsksForAPathAndLeavesTheCurrentFileAlone) {
    ws->store.InsertLearnedKey(QStringLiteral("0A3F7"), QStringLiteral("1"),
                               QStringLiteral("一楼"));
    ASSERT_TRUE(ws->file.open(QStringLiteral("一楼")));
    // Needs the row stored and the file open beforehand, as it fills the grid from the current
    // file's rows; the count of 1 below relies on it.
    LoadTable(*ws);
    const QString path = exportPath(QStringLiteral("导出.zvc"));
    files.saveAnswers.push_back(path);
    ASSERT_TRUE(Save(*ws));
    EXPECT_EQ(files.filters, QStringList{kZvcFilter});
    EXPECT_EQ(readAll(path), QByteArray("pelorix\r\n"));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("文件保存成功！")});
    EXPECT_EQ(ws->currentName(), QStringLiteral("一楼"));
    EXPECT_EQ(ws->file.caption(), QStringLiteral("[一楼] - Lumaro1.0版"));
    EXPECT_TRUE(ws->file.isHeldHere(QStringLiteral("一楼")));
    EXPECT_EQ(ws->table.rows(), 1);
    EXPECT_EQ(ws->store.ListFileNames(), QStringList{QStringLiteral("一楼")});

    // The next Save writes to the same path without asking.
    files.filters.clear();
    // Without the old file, the read below can succeed only if the second Save really wrote it.
    QFile::remove(path);
    ASSERT_TRUE(Save(*ws));
    EXPECT_TRUE(files.filters.isEmpty());
    EXPECT_EQ(readAll(path), QByteArray("pelorix\r\n"));
}

TEST_F(SaveTest, CancelledSaveChangesNothing) {
    // No answer is scripted, which the dialog treats as a cancel, so Save returns false and shows
    // no message.
    ws->file.open(QStringLiteral("一楼"), CurrentFile::Lock::None);
    EXPECT_FALSE(Save(*ws));
    EXPECT_EQ(ws->currentName(), QStringLiteral("一楼"));
    EXPECT_TRUE(ws->exportPath.isEmpty());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(SaveTest, UnwritablePathIsReportedAndAskedForAgain) {
    // The folder is never created, so the write fails after the path was chosen.
    files.saveAnswers.push_back(exportPath(QStringLiteral("nofolder/x.zvc")));
    EXPECT_FALSE(Save(*ws));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("文件写入失败!")});
    // A path is kept only after a successful write. Otherwise the next Save would go to the bad
    // path again without asking.
    EXPECT_TRUE(ws->exportPath.isEmpty());
    const QString path = exportPath(QStringLiteral("x.zvc"));
    files.saveAnswers.push_back(path);
    EXPECT_TRUE(Save(*ws));
    EXPECT_EQ(files.filters.size(), 2);
    EXPECT_TRUE(QFile::exists(path));
}

// The export's outcome is shown once, with its title and icon, by the command.
TEST_F(SaveTest, WriteZvcExportShowsTheOutcome) {
    struct Case {
        QString path;
        bool ok;
        QString text;
        QString title;
        MsgIcon icon;
    };
    const std::vector<Case> cases = {
        {exportPath(QStringLiteral("y.zvc")), true, QStringLiteral("文件保存成功！"),
         QStringLiteral("保存成功"), MsgIcon::Information},
        {exportPath(QStringLiteral("nofolder/y.zvc")), false, QStringLiteral("文件写入失败!"),
         QStringLiteral("无法保存"), MsgIcon::Error},
    };
    for (const Case& c : cases) {
        prompter.shown.clear();
        EXPECT_EQ(WriteZvcExport(*ws, c.path), c.ok) << c.text.toStdString();
        // Stops the test here if no message came, because shown[0] is read next.
        ASSERT_EQ(prompter.shown.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(prompter.shown[0].text, c.text);
        EXPECT_EQ(prompter.shown[0].title, c.title);
        EXPECT_EQ(prompter.shown[0].icon, c.icon);
        EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::Ok);
    }
    EXPECT_TRUE(ws->exportPath.isEmpty());  // only Save and Save as remember the path
}

TEST_F(SaveTest, SaveAsAsksEveryTimeAndWritesAtOnce) {
    const QString first = exportPath(QStringLiteral("first.zvc"));
    files.saveAnswers.push_back(first);
    ASSERT_TRUE(Save(*ws));
    const QString second = exportPath(QStringLiteral("second.zvc"));
    files.saveAnswers.push_back(second);
    ASSERT_TRUE(SaveAs(*ws));
    EXPECT_EQ(files.filters.size(), 2);  // asked although a path was known
    EXPECT_EQ(readAll(second), QByteArray("pelorix\r\n"));
    EXPECT_TRUE(ws->currentName().isEmpty());

    // Save now writes to the path Save as chose; a cancelled Save as keeps it.
    EXPECT_FALSE(SaveAs(*ws));
    // Removed so that its return proves Save wrote to the second path, not the first.
    QFile::remove(second);
    ASSERT_TRUE(Save(*ws));
    // Two answered questions and the cancelled SaveAs make three; the last Save added none.
    EXPECT_EQ(files.filters.size(), 3);
    EXPECT_TRUE(QFile::exists(second));
}

}  // namespace
}  // namespace zarvo
