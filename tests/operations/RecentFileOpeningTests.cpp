#include "operations/RecentFileOpening.h"

#include "model/RecentFiles.h"
#include "operations/WorkspaceFixture.h"

namespace zarvo {
namespace {

class RecentFileOpeningTest : public test::WorkspaceFixture {
protected:
    void storeRow(const QString& file) {
        RelationRow r;
        r.code = QStringLiteral("0A3F7");
        r.key = QStringLiteral("1");
        r.fileName = file;
        ASSERT_TRUE(ws->store.InsertRow(r));
    }
    QStringList recent() { return RecentFiles(settings, ws->programFolder).names(); }
};

// A name the database holds opens and goes first; one it no longer holds is taken off the list
// with a word for the status row, and the current file stays.
TEST_F(RecentFileOpeningTest, OpensANameThatExistsAndDropsOneThatDoesNot) {
    storeRow(QStringLiteral("大厅"));
    storeRow(QStringLiteral("二楼"));
    NoteOpenedFile(*ws, QStringLiteral("大厅"));
    NoteOpenedFile(*ws, QStringLiteral("旧楼"));
    NoteOpenedFile(*ws, QStringLiteral("二楼"));
    ASSERT_EQ(recent(), (QStringList{"二楼", "旧楼", "大厅"}));

    EXPECT_TRUE(OpenRecentFile(*ws, QStringLiteral("大厅")).isEmpty());
    EXPECT_EQ(ws->currentName(), QStringLiteral("大厅"));
    EXPECT_EQ(ws->table.rows(), 1);
    EXPECT_EQ(recent(), (QStringList{"大厅", "二楼", "旧楼"}));

    EXPECT_EQ(OpenRecentFile(*ws, QStringLiteral("旧楼")),
              QStringLiteral("“旧楼”已不存在，已从最近打开中移除"));
    EXPECT_EQ(ws->currentName(), QStringLiteral("大厅"));
    EXPECT_EQ(recent(), (QStringList{"大厅", "二楼"}));
    EXPECT_TRUE(prompter.shown.empty());
}

// A profile that refuses the list is told, and the file is open all the same.
TEST_F(RecentFileOpeningTest, AProfileThatCannotBeWrittenIsTold) {
    storeRow(QStringLiteral("大厅"));
    settings.failWrites = true;
    EXPECT_TRUE(OpenRecentFile(*ws, QStringLiteral("大厅")).isEmpty());
    EXPECT_EQ(ws->currentName(), QStringLiteral("大厅"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, test::MemorySettings::kFailureMessage);
}

}  // namespace
}  // namespace zarvo
