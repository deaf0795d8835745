#include "AppFixture.h"

#include "app/GridView.h"
#include "app/WindowsOnScreen.h"
#include "model/SavedPlaces.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

namespace zarvo::test {
namespace {

class RememberedPlaces : public AppFixture {
protected:
    QRect room() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

// Closed, the window leaves its place and the grid's column widths in the profile; the next
// window opens there with those widths, instead of in the corner at its default size.
TEST_F(RememberedPlaces, TheWindowAndItsColumnsOpenWhereTheyWereLeft) {
    CZarvoDlg& w = window();
    w.showOnScreen(0);
    const QSize size = w.minimumSize() + QSize(10, 10);
    w.resize(size);
    w.move(room().topLeft() + QPoint(20, 30));
    w.grid()->setColumnWidth(3, 151);
    const std::vector<int> widths = w.grid()->columnWidths();
    const placement::WindowGeometry left = WindowsOnScreen::placeOf(w);
    ASSERT_TRUE(w.close());
    ASSERT_EQ(SavedPlaces(settings).mainWindow(), left);

    dlg.reset();
    CZarvoDlg& again = window();
    EXPECT_EQ(again.grid()->columnWidths(), widths);
    again.showOnScreen(0);
    // Where it was left, as far as this screen has room for it with the usual frame that the
    // window assumes before a window manager frames it.
    const placement::WindowGeometry expected =
        placement::restored(left, again.minimumSize(), QMargins(4, 32, 4, 4), room());
    EXPECT_EQ(left.size, size);
    EXPECT_EQ(WindowsOnScreen::placeOf(again), expected);
    if (room().contains(QRect(left.framePosition, size + QSize(8, 36)))) {
        EXPECT_EQ(expected, left);
    }
}

// A place saved on a larger screen is fitted to this one: shrunk onto the free area and moved
// onto it, never below the window's minimum.
TEST_F(RememberedPlaces, APlaceFromALargerScreenIsFittedToThisOne) {
    ASSERT_TRUE(SavedPlaces(settings).setMainWindow(
        {room().bottomRight() - QPoint(100, 100), room().size() + QSize(600, 400)}));
    CZarvoDlg& w = window();
    w.showOnScreen(0);
    EXPECT_TRUE(room().contains(w.frameGeometry()));
    EXPECT_LE(w.width(), room().width());
    EXPECT_LE(w.height(), room().height());
    EXPECT_GE(w.width(), w.minimumWidth());
}

// The simulated host's panel, or any window, is shown at its saved place fitted to the screen.
TEST_F(RememberedPlaces, ASavedPanelPlaceIsShownOnTheScreen) {
    WindowsOnScreen::install();
    QWidget panel;
    EXPECT_FALSE(WindowsOnScreen::showAt(panel, std::nullopt));
    EXPECT_FALSE(panel.isVisible());
    const placement::WindowGeometry inside{room().topLeft() + QPoint(10, 10), QSize(200, 150)};
    ASSERT_TRUE(WindowsOnScreen::showAt(panel, inside));
    EXPECT_EQ(WindowsOnScreen::placeOf(panel), inside);
    panel.hide();
    ASSERT_TRUE(WindowsOnScreen::showAt(
        panel, placement::WindowGeometry{room().bottomRight() + QPoint(300, 300), {200, 150}}));
    EXPECT_TRUE(room().contains(panel.frameGeometry()));
}

}  // namespace
}  // namespace zarvo::test
