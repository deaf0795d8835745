#include "operations/SaveDialog.h"

#include "common/SettingsKeys.h"
#include "operations/SaveCommands.h"
#include "operations/SiteSheetExport.h"
#include "operations/TableExport.h"
#include "operations/WorkspaceFixture.h"

#include <QDir>

#include <functional>

namespace zarvo {
namespace {

class SaveDialogTest : public test::WorkspaceFixture {
protected:
    void SetUp() override {
        WorkspaceFixture::SetUp();
        ws->store.InsertLearnedKey(QStringLiteral("0A3F7"), QStringLiteral("1"),
                                   QStringLiteral("大厅"));
        openFile(QStringLiteral("大厅"));
    }
    QString folder(const QString& name) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    QString remembered(const QString& key) {
        return settings.readText(keys::kZarvo, key, QStringLiteral("(none)"));
    }
};

// Each save dialog suggests the open file's name with its kind's extension and opens in the
// folder that kind was last saved in: the program folder the first time, and a folder that is
// gone. Each kind remembers its own folder.
TEST_F(SaveDialogTest, EachKindSuggestsTheNameAndStartsInItsLastFolder) {
    struct Case {
        const char* kind;
        std::function<bool(Workspace&)> save;
        QString name;
        QString key;
    };
    const std::vector<Case> cases = {
        {"table file", ExportCurrentTable, QStringLiteral("大厅.csv"), keys::kTableFileFolder},
        {"site sheet", WriteCurrentSiteSheet, QStringLiteral("大厅.pdf"), keys::kSiteSheetFolder},
        {"export", SaveAs, QStringLiteral("大厅.zvc"), keys::kZvcFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        files.saveFolders.clear();
        files.saveNames.clear();
        // The first time: the program folder, even after another kind was saved elsewhere.
        files.saveAnswers.push_back({});
        EXPECT_FALSE(c.save(*ws));
        EXPECT_EQ(files.saveFolders, QStringList{ws->programFolder});
        EXPECT_EQ(files.saveNames, QStringList{c.name});
        EXPECT_EQ(remembered(c.key), QStringLiteral("(none)"));  // a cancel remembers nothing

        const QString chosen = folder(QStringLiteral("%1").arg(c.kind));
        files.saveAnswers.push_back(chosen + QLatin1Char('/') + c.name);
        c.save(*ws);
        EXPECT_EQ(remembered(c.key), chosen);
        files.saveAnswers.push_back({});
        c.save(*ws);
        EXPECT_EQ(files.saveFolders.value(2), chosen);
        EXPECT_EQ(files.saveNames.value(2), c.name);

        // A remembered folder that is gone: the program folder again.
        ASSERT_TRUE(QDir(chosen).removeRecursively());
        files.saveAnswers.push_back({});
        c.save(*ws);
        EXPECT_EQ(files.saveFolders.value(3), ws->programFolder);
    }
}

// The message after a table export names the file written.
TEST_F(SaveDialogTest, TheExportMessageNamesTheWrittenFile) {
    const QString path = folder(QStringLiteral("out")) + QStringLiteral("/大厅.csv");
    files.saveAnswers.push_back(path);
    ASSERT_TRUE(ExportCurrentTable(*ws));
    EXPECT_EQ(prompter.shown.back().text, QStringLiteral("表格已导出到 ") + path);
}

// A profile that cannot be written is told, and the file is still saved where chosen.
TEST_F(SaveDialogTest, AFolderThatCannotBeRememberedIsToldAndTheSaveGoesOn) {
    settings.failWrites = true;
    const QString path = folder(QStringLiteral("out")) + QStringLiteral("/大厅.csv");
    files.saveAnswers.push_back(path);
    EXPECT_EQ(AskSavePath(*ws, SavedKind::TableFile, QStringLiteral("*.csv"), QStringLiteral("csv"),
                          CurrentFileNameWith(*ws, QStringLiteral("csv"))),
              path);
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().text, test::MemorySettings::kFailureMessage);
    EXPECT_EQ(prompter.shown.back().icon, MsgIcon::Error);
}

// Without an open file nothing is suggested.
TEST_F(SaveDialogTest, NoOpenFileSuggestsNoName) {
    ws->file.close();
    EXPECT_EQ(CurrentFileNameWith(*ws, QStringLiteral("csv")), QString());
}

}  // namespace
}  // namespace zarvo
