/*
 * Table-driven checks of the arithmetic that places windows, run on made-up screen rectangles. In
 * a WindowGeometry the position is that of the outer frame while the size leaves the frame out,
 * and kFrame, which adds 2 pixels of width and 25 of height, links the two. The tables cover the
 * main window and its further copies, a second window set beside it without hiding a given part, a
 * window pulled back onto the free area, and a saved place restored on another screen.
 */
#include "model/WindowPlacement.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace zarvo::placement {
namespace {

// A frame as a window manager draws it: one pixel on three sides, a title bar on top.
const QMargins kFrame(1, 24, 1, 1);
const QSize kPreferred(933, 565);
const QSize kMinimum(720, 400);

struct MainCase {
    const char* what;
    QRect available;
    int copy;
    QPoint framePosition;
    QSize size;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MainCase; a failing case is then shown by its text and not as a dump of bytes.
void PrintTo(const MainCase& c, std::ostream* os) {
    *os << c.what;
}

class MainWindowPlacement : public ::testing::TestWithParam<MainCase> {};

TEST_P(MainWindowPlacement, OpensOnTheScreenAndNeverOnAnEarlierCopy) {
    const MainCase& c = GetParam();
    const WindowGeometry g = mainWindow(kPreferred, kMinimum, kFrame, c.available, c.copy);
    EXPECT_EQ(g.framePosition, c.framePosition);
    EXPECT_EQ(g.size, c.size);
    // grownBy adds the margins, turning 933x565 into a frame of 935x590.
    const QRect frame(g.framePosition, g.size.grownBy(kFrame));
    // Whenever the minimum fits, the whole frame lies on the screen.
    if (c.available.width() >= kMinimum.width() + 2) {
        // The 2 in the condition are the frame's left and right pixels: 720 + 2 = 722, so the
        // 640-wide screen skips this check.
        EXPECT_TRUE(c.available.contains(frame));
    }
    if (c.copy > 0) {
        const WindowGeometry earlier =
            mainWindow(kPreferred, kMinimum, kFrame, c.available, c.copy - 1);
        EXPECT_NE(g.framePosition, earlier.framePosition);
    }
}

// Each copy number moves the frame by 32 pixels both ways, and what no longer fits is taken off
// the size: on 910x512 the first copy gets 910 - 2 = 908 by 512 - 25 = 487, the second 876 by 455.
// The minimum wins over the screen, so at 640x480 the width stays 720. The step counts from the
// screen's own corner: 1366 + 2 * 32 = 1430.
INSTANTIATE_TEST_SUITE_P(
    Screens, MainWindowPlacement,
    ::testing::Values(MainCase{"100 % on 1366x768, top left", QRect(0, 0, 1366, 738), 0,
                               QPoint(0, 0), QSize(933, 565)},
                      MainCase{"100 %, the second copy one step down and right",
                               QRect(0, 0, 1366, 738), 1, QPoint(32, 32), QSize(933, 565)},
                      MainCase{"150 % on 1366x768 (910x512): shrunk to the screen",
                               QRect(0, 0, 910, 512), 0, QPoint(0, 0), QSize(908, 487)},
                      MainCase{"150 %, the second copy shrinks by its step to stay on the screen",
                               QRect(0, 0, 910, 512), 1, QPoint(32, 32), QSize(876, 455)},
                      MainCase{"200 % on 1920x1080 with a panel", QRect(0, 0, 960, 516), 0,
                               QPoint(0, 0), QSize(933, 491)},
                      MainCase{"a screen below the minimum keeps the minimum",
                               QRect(0, 0, 640, 480), 0, QPoint(0, 0), QSize(720, 455)},
                      MainCase{"a second screen right of the first, third copy",
                               QRect(1366, 0, 1920, 1050), 2, QPoint(1430, 64), QSize(933, 565)}));

// The frame of the missing-voice window, and the least height it stays usable at.
const QSize kWindow(644, 288);
constexpr int kMinimumHeight = 120;

struct BesideCase {
    const char* what;
    QRect available;
    QRect main;
    QRect keepClear;
    std::optional<Side> taken;
    QPoint expected;
    // The default suits rows that expect the full 288. The others get the height of a free band:
    // 768 - 559 - 8 = 201 below, 200 - 8 = 192 above, or what lies next to keepClear, 230 above it
    // or 512 - 350 = 162 below it.
    int height = kWindow.height();  // the frame height it gets
};
void PrintTo(const BesideCase& c, std::ostream* os) {
    *os << c.what;
}

class BesidePlacement : public ::testing::TestWithParam<BesideCase> {};

TEST_P(BesidePlacement, OpensWhereTheScreenHasRoomAndNeverOverThePartToKeepClear) {
    const BesideCase& c = GetParam();
    const QRect placed =
        besideMainWindow({c.main, c.keepClear, kWindow, kMinimumHeight, c.available, c.taken});
    EXPECT_EQ(placed.topLeft(), c.expected);
    EXPECT_EQ(placed.size(), QSize(kWindow.width(), c.height));
    EXPECT_TRUE(c.available.contains(placed));
    EXPECT_FALSE(placed.intersects(c.keepClear));
    // Never wholly on the other window's side.
    if (c.taken == Side::Right) {
        // QRect::right() is left + width - 1, so the sum is used to get the first column past the
        // main window.
        EXPECT_LT(placed.left(), c.main.x() + c.main.width());
    } else if (c.taken == Side::Left) {
        EXPECT_GE(placed.right(), c.main.left());
    }
}

const QRect kFullHd(0, 0, 1920, 1050);

// A gap of 8 pixels separates the windows: left 700 - 8 - 644 = 48, right 200 + 937 + 8 = 1145,
// below 50 + 587 + 8 = 645, above 400 - 8 - 288 = 104. On 1366x738 the bands above and below offer
// 67 and 68 pixels, less than kMinimumHeight, and the sides are too narrow, so the window covers
// part of the main one but stays off keepClear.
INSTANTIATE_TEST_SUITE_P(
    Screens, BesidePlacement,
    ::testing::Values(
        BesideCase{"left, the panel taking the right", kFullHd, QRect(700, 100, 937, 587),
                   QRect(700, 400, 937, 200), Side::Right, QPoint(48, 100)},
        BesideCase{"right when nothing takes it and the left has no room", kFullHd,
                   QRect(200, 50, 937, 587), QRect(200, 350, 937, 200), std::nullopt,
                   QPoint(1145, 50)},
        BesideCase{"below when the panel takes the right and the left has no room", kFullHd,
                   QRect(200, 50, 937, 587), QRect(200, 350, 937, 200), Side::Right,
                   QPoint(200, 645)},
        BesideCase{"below when a panel takes the left and the right has no room", kFullHd,
                   QRect(700, 100, 937, 587), QRect(700, 400, 937, 200), Side::Left,
                   QPoint(700, 695)},
        BesideCase{"above when only that has room", kFullHd, QRect(100, 400, 937, 587),
                   QRect(100, 700, 937, 200), Side::Right, QPoint(100, 104)},
        BesideCase{"over the grid of a window that fills the 150 % screen", QRect(0, 0, 910, 512),
                   QRect(0, 0, 910, 512), QRect(0, 330, 910, 160), Side::Right, QPoint(0, 0)},
        BesideCase{"no room at all: least of the main window, away from the panel",
                   QRect(0, 0, 1366, 738), QRect(214, 75, 937, 587), QRect(214, 420, 937, 200),
                   Side::Right, QPoint(0, 0)},
        BesideCase{"below, shorter, where a short band is free", QRect(0, 0, 1366, 768),
                   QRect(0, 0, 933, 559), QRect(0, 360, 933, 120), std::nullopt, QPoint(0, 567),
                   201},
        BesideCase{"above, shorter, where only that band is free", QRect(0, 0, 1366, 768),
                   QRect(0, 200, 933, 559), QRect(0, 500, 933, 120), std::nullopt, QPoint(0, 0),
                   192},
        BesideCase{"shorter, to fit above the part to keep clear", QRect(0, 0, 910, 512),
                   QRect(0, 0, 910, 512), QRect(0, 230, 910, 250), Side::Right, QPoint(0, 0), 230},
        BesideCase{"shorter, to fit into the larger band, below", QRect(0, 0, 910, 512),
                   QRect(0, 0, 910, 512), QRect(0, 100, 910, 250), Side::Right, QPoint(0, 350),
                   162}));

struct OnScreenCase {
    const char* what;
    QPoint at;
    QSize size;
    QSize minimum;
    QPoint framePosition;  // expected
    QSize shown;           // expected
};
void PrintTo(const OnScreenCase& c, std::ostream* os) {
    *os << c.what;
}

class OnScreenPlacement : public ::testing::TestWithParam<OnScreenCase> {};

// 1366x768 at 150 %: 910x512 logical pixels, less a 30-pixel panel at the bottom.
const QRect kSmallRoom(0, 0, 910, 482);

TEST_P(OnScreenPlacement, AWindowIsShrunkAndMovedOntoTheFreeArea) {
    const OnScreenCase& c = GetParam();
    const WindowGeometry g = onScreen({c.at, c.size}, c.minimum, kFrame, kSmallRoom);
    EXPECT_EQ(g.framePosition, c.framePosition);
    EXPECT_EQ(g.size, c.shown);
}

// With the frame's 2 and 25 added, 910 - 302 = 608 and 482 - 225 = 257 are the last positions at
// which a 300x200 window fits. The too tall window is cut to 457 and has to go to y = 0, but keeps
// x = 100. In the last case 550 + 25 is more than 482, so the height stops at the minimum.
INSTANTIATE_TEST_SUITE_P(
    Windows, OnScreenPlacement,
    ::testing::Values(
        OnScreenCase{"fits as asked", {100, 50}, {400, 300}, {200, 100}, {100, 50}, {400, 300}},
        OnScreenCase{"too tall: shrunk to the room",
                     {100, 50},
                     {720, 900},
                     {300, 200},
                     {100, 0},
                     {720, 482 - 25}},
        OnScreenCase{
            "too wide and tall", {-40, -10}, {1200, 900}, {300, 200}, {0, 0}, {910 - 2, 482 - 25}},
        OnScreenCase{"off the lower right corner: moved back",
                     {800, 400},
                     {300, 200},
                     {100, 100},
                     {910 - 302, 482 - 225},
                     {300, 200}},
        OnScreenCase{"its minimum is more than the room: kept, on the top left",
                     {50, 50},
                     {400, 600},
                     {400, 550},
                     {50, 0},
                     {400, 550}}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "fits as
        // asked" becomes fits_as_asked. Two texts must not end up as the same name. The cast is
        // there because isalnum is undefined for negative char values.
        std::string name;
        for (const char ch : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// A place saved on a larger screen, restored on the small one: fitted as any window is, a copy
// a step away; one that still fits stays exactly where it was left.
TEST(RestoredPlacement, TheSavedPlaceIsFittedToTheScreenItOpensOn) {
    // The second copy is an exact fit: at y = 37 its frame of 420 + 25 = 445 ends at 482, the
    // height of the free area, so it is moved without being shrunk.
    const struct {
        const char* what;
        WindowGeometry saved;
        int copy;
        WindowGeometry expected;
    } cases[] = {
        {"fits: as left", {{100, 5}, {740, 420}}, 0, {{100, 5}, {740, 420}}},
        {"fits: the second copy a step away", {{100, 5}, {740, 420}}, 1, {{132, 37}, {740, 420}}},
        {"from a large screen: shrunk and moved on",
         {{1500, 700}, {1600, 1000}},
         0,
         {{0, 0}, {910 - 2, 482 - 25}}},
        {"off the lower right corner: moved back",
         {{800, 400}, {740, 420}},
         0,
         {{910 - 742, 482 - 445}, {740, 420}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(restored(c.saved, kMinimum, kFrame, kSmallRoom, c.copy), c.expected) << c.what;
    }
    // Never below the window's minimum, whatever was saved.
    EXPECT_EQ(restored({{10, 10}, {100, 50}}, kMinimum, kFrame, kSmallRoom).size, kMinimum);
}

}  // namespace
}  // namespace zarvo::placement
