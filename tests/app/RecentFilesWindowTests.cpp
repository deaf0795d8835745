#include "AppFixture.h"

#include "model/RecentFiles.h"
#include "operations/RecentFileOpening.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace zarvo::test {
namespace {

class RecentFilesWindow : public AppFixture {
protected:
    QMenu* recentMenu() {
        return window().menuBar()->findChild<QMenu*>(QStringLiteral("recentFiles"));
    }
    // The menu's items as shown, after it was filled as on opening.
    QStringList shownItems() {
        QMenu* menu = recentMenu();
        Q_EMIT menu->aboutToShow();
        QStringList texts;
        for (QAction* a : menu->actions()) texts << a->text();
        return texts;
    }
    QAction* item(const QString& name) {
        for (QAction* a : recentMenu()->actions())
            if (a->data().toString() == name) return a;
        return nullptr;
    }
    void storeRow(const QString& file) {
        RelationRow r;
        r.code = QStringLiteral("0A3F7");
        r.key = QStringLiteral("1");
        r.fileName = file;
        ASSERT_TRUE(ws->store.InsertRow(r));
    }
};

// 文件 → 最近打开 lists the names newest first, numbered; a name still in the database opens
// and goes first; one that no longer is is taken off with a word in the status row, and the
// open file stays.
TEST_F(RecentFilesWindow, OpensTheNamesAndDropsAMissingOneWithAWord) {
    CZarvoDlg& w = shownWithStore();
    storeRow(QStringLiteral("大厅"));
    storeRow(QStringLiteral("R&D"));
    for (const char* name : {"大厅", "旧楼", "R&D"}) NoteOpenedFile(*ws, QString::fromUtf8(name));
    ASSERT_NE(recentMenu(), nullptr);
    EXPECT_EQ(shownItems(), (QStringList{"&1 R&&D", "&2 旧楼", "&3 大厅"}));

    item(QStringLiteral("大厅"))->trigger();
    EXPECT_EQ(ws->currentName(), QStringLiteral("大厅"));
    EXPECT_EQ(shownItems(), (QStringList{"&1 大厅", "&2 R&&D", "&3 旧楼"}));

    item(QStringLiteral("旧楼"))->trigger();
    EXPECT_EQ(ws->currentName(), QStringLiteral("大厅"));
    EXPECT_EQ(w.controlAs<QLabel>(ids::kStatusText)->text(),
              QStringLiteral("“旧楼”已不存在，已从最近打开中移除"));
    EXPECT_EQ(shownItems(), (QStringList{"&1 大厅", "&2 R&&D"}));
    EXPECT_TRUE(prompter.shown.empty());
}

// The list is the profile's: a window started again over it shows the same names.
TEST_F(RecentFilesWindow, ANewWindowShowsTheSameList) {
    shownWithStore();
    storeRow(QStringLiteral("大厅"));
    NoteOpenedFile(*ws, QStringLiteral("大厅"));
    dlg.reset();
    window();
    EXPECT_EQ(shownItems(), QStringList{"&1 大厅"});
    EXPECT_TRUE(recentMenu()->isEnabled());
}

}  // namespace
}  // namespace zarvo::test
