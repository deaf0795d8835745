#include "AppFixture.h"

#include "app/Artwork.h"
#include "app/CommandToolBar.h"
#include "common/SettingsKeys.h"
#include "operations/ConfigFiles.h"
#include "operations/TableLoader.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <vector>

namespace zarvo::test {
namespace {

using ToolBarWindow = AppFixture;

// Every menu item of the menu bar, through its submenus.
std::vector<QAction*> menuActions(QMenuBar& bar) {
    std::vector<QAction*> out;
    std::vector<QMenu*> menus;
    for (QAction* top : bar.actions())
        if (top->menu() != nullptr) menus.push_back(top->menu());
    while (!menus.empty()) {
        QMenu* m = menus.back();
        menus.pop_back();
        for (QAction* a : m->actions()) {
            if (a->menu() != nullptr) menus.push_back(a->menu());
            out.push_back(a);
        }
    }
    return out;
}

// One command, two places: each of the toolbar's buttons is the very action of the command
// table, of the menu where the command has a menu item, with a drawn icon and a tip without
// the keys; 获取特征码 and 设置对应关系 follow their buttons.
TEST_F(ToolBarWindow, ItsActionsAreTheMenusActions) {
    CZarvoDlg& w = shownWithStore();
    CommandToolBar* bar = w.toolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    std::vector<QAction*> buttons;
    for (QAction* a : bar->actions())
        if (!a->isSeparator()) buttons.push_back(a);
    const std::vector<int> commands = {CZarvoDlg::CmdNew,           CZarvoDlg::CmdOpen,
                                       CZarvoDlg::CmdLearnCaller,   CZarvoDlg::CmdSetCorrespondence,
                                       CZarvoDlg::CmdDownloadTable, CZarvoDlg::CmdUploadBackup,
                                       CZarvoDlg::CmdCheckTable,    CZarvoDlg::CmdUndo,
                                       CZarvoDlg::CmdRedo};
    ASSERT_EQ(buttons.size(), commands.size());
    const std::vector<QAction*> inMenus = menuActions(*w.menuBar());
    for (size_t i = 0; i < commands.size(); ++i) {
        QAction* a = w.action(commands[i]);
        EXPECT_EQ(buttons[i], a) << i;
        EXPECT_FALSE(a->icon().isNull()) << i;
        EXPECT_FALSE(a->toolTip().contains(QLatin1Char('\t'))) << i;
        const bool menuCommand = commands[i] != CZarvoDlg::CmdLearnCaller &&
                                 commands[i] != CZarvoDlg::CmdSetCorrespondence;
        EXPECT_EQ(std::find(inMenus.begin(), inMenus.end(), a) != inMenus.end(), menuCommand) << i;
    }
    EXPECT_EQ(w.action(CZarvoDlg::CmdNew)->toolTip(), QStringLiteral("新建"));
    EXPECT_EQ(w.action(CZarvoDlg::CmdDownloadTable)->toolTip(), QStringLiteral("下载备份数据"));

    QAction* set = w.action(CZarvoDlg::CmdSetCorrespondence);
    auto* setButton = w.controlAs<QPushButton>(ids::kSetButton);
    EXPECT_FALSE(set->isEnabled());
    EXPECT_FALSE(setButton->isEnabled());
    ASSERT_TRUE(NewFile(*ws, QStringLiteral("大厅")));
    EXPECT_TRUE(set->isEnabled());
    EXPECT_TRUE(setButton->isEnabled());
    // The toolbar's 设置对应关系 stores the selected row as the button does.
    ASSERT_TRUE(ws->store.InsertLearnedKey(QStringLiteral("0A3F7"), QStringLiteral("1"),
                                           QStringLiteral("大厅")));
    LoadTable(*ws);
    ASSERT_EQ(ws->table.selectedRow(), 0);
    ws->table.setType(0, QStringLiteral("取消自身"));
    set->trigger();
    EXPECT_EQ(ws->store.SelectRow("0A3F7", "1", "大厅")->type, QStringLiteral("取消自身"));
    EXPECT_EQ(ws->undoStack.undoText(), QStringLiteral("设置对应关系"));
}

// The toolbar adds its height to the window's; hidden through its toggle, the window is lower
// by as much, the profile keeps the choice, and the next window starts without it.
TEST_F(ToolBarWindow, HidingItShrinksTheWindowAndIsRemembered) {
    CZarvoDlg& w = window();
    w.show();
    CommandToolBar* bar = w.toolBar();
    const int barHeight = bar->sizeHint().height();
    ASSERT_GT(barHeight, 0);
    const int withBar = w.height();
    EXPECT_EQ(withBar, w.hiddenTestAreaHeight());

    bar->toggleViewAction()->trigger();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(w.height(), withBar - barHeight);
    EXPECT_EQ(settings.readInt(keys::kZarvo, keys::kToolBar, 1), 0);

    dlg.reset();
    CZarvoDlg& again = window();
    again.show();
    EXPECT_TRUE(again.toolBar()->isHidden());
    EXPECT_EQ(again.height(), withBar - barHeight);

    again.toolBar()->toggleViewAction()->trigger();
    EXPECT_TRUE(again.toolBar()->isVisible());
    EXPECT_EQ(again.height(), withBar);
    EXPECT_EQ(settings.readInt(keys::kZarvo, keys::kToolBar, 0), 1);
}

// The arrow of 下载备份数据 points down into the host at the bottom of its symbol, that of
// 上传备份数据 up out of it: the arrow's head, its widest part, lies low in the first and high in
// the second.
TEST(ToolIcons, TheTransferArrowsShowTheirDirection) {
    auto inkOfRow = [](artwork::Tool tool, int y) {
        const QImage image = artwork::toolIcon(tool).pixmap(QSize(16, 16)).toImage();
        int ink = 0;
        for (int x = 0; x < image.width(); ++x) ink += image.pixelColor(x, y).alpha() > 128;
        return ink;
    };
    EXPECT_GT(inkOfRow(artwork::Tool::ToHost, 7), inkOfRow(artwork::Tool::ToHost, 2));
    EXPECT_GT(inkOfRow(artwork::Tool::FromHost, 2), inkOfRow(artwork::Tool::FromHost, 7));
    // Both show the host along the bottom.
    EXPECT_GE(inkOfRow(artwork::Tool::ToHost, 11), 12);
    EXPECT_GE(inkOfRow(artwork::Tool::FromHost, 11), 12);
}

}  // namespace
}  // namespace zarvo::test
