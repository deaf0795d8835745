#include "AppFixture.h"

#include "app/TestAreaToggle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace zarvo::test {
namespace {

using Action = TestAreaToggle::Action;

TEST(TestAreaToggle, StartsHiddenWithMarkerShownAndControlUntoggled) {
    TestAreaToggle t;
    t.initialise();
    EXPECT_TRUE(t.testAreaHidden());
    EXPECT_FALSE(t.testAreaShown());
    EXPECT_TRUE(t.markerShown());
    EXPECT_FALSE(t.controlToggled());
}

TEST(TestAreaToggle, ShowsAfterOnePressOfControlAndHidesAfterTheNext) {
    TestAreaToggle t;
    t.initialise();
    // Press Control and release it: the toggle is on, P would not show anything.
    t.controlPressed();
    // Press Control again and hold it: toggle off.
    t.controlPressed();
    EXPECT_EQ(t.keyP(true), Action::ShowTestArea);
    EXPECT_TRUE(t.testAreaShown());
    EXPECT_FALSE(t.testAreaHidden());
    // Release, press again and hold: toggle on, P hides.
    t.controlPressed();
    EXPECT_EQ(t.keyP(true), Action::HideTestArea);
    EXPECT_TRUE(t.testAreaHidden());
    EXPECT_FALSE(t.testAreaShown());
}

TEST(TestAreaToggle, FirstControlPressLeavesTheToggleOnSoPDoesNothing) {
    TestAreaToggle t;
    t.initialise();
    t.controlPressed();
    EXPECT_EQ(t.keyP(true), Action::None);
    EXPECT_TRUE(t.testAreaHidden());
}

TEST(TestAreaToggle, SecondPUnderTheSamePressDoesNotUndoTheFirst) {
    TestAreaToggle t;
    t.initialise();
    t.controlPressed();
    t.controlPressed();
    EXPECT_EQ(t.keyP(true), Action::ShowTestArea);
    EXPECT_EQ(t.keyP(true), Action::None);
    EXPECT_TRUE(t.testAreaShown());
}

TEST(TestAreaToggle, PWithoutControlDoesNothing) {
    TestAreaToggle t;
    t.initialise();
    t.controlPressed();
    t.controlPressed();
    EXPECT_EQ(t.keyP(false), Action::None);
    EXPECT_TRUE(t.testAreaHidden());
}

TEST(TestAreaToggle, QFlipsTheMarkerWithControlHeldOrToggled) {
    TestAreaToggle t;
    t.initialise();
    EXPECT_EQ(t.keyQ(false), Action::None);  // neither held nor toggled
    EXPECT_TRUE(t.markerShown());
    EXPECT_EQ(t.keyQ(true), Action::ToggleMarker);
    EXPECT_FALSE(t.markerShown());
    t.controlPressed();  // toggled on, released
    EXPECT_EQ(t.keyQ(false), Action::ToggleMarker);
    EXPECT_TRUE(t.markerShown());
}

// The same sequence through key events on the window, one event per key press as the
// keyboard sends them (QTest's clicks with modifiers would press Control once more).
class TestAreaWindow : public AppFixture {
protected:
    static void press(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(w, &e);
    }
    static void release(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(w, &e);
    }
};

TEST_F(TestAreaWindow, ControlPShowsAndHidesTheTestAreaByTheToggleRule) {
    showActive();
    CZarvoDlg& w = *dlg;
    const int start = w.height();
    ASSERT_EQ(start, w.hiddenTestAreaHeight());
    QWidget* log = w.control(ids::kTestLog);
    QWidget* clear = w.control(ids::kClearLogButton);
    ASSERT_FALSE(log->isVisible());

    press(&w, Qt::Key_Control);  // press and release
    release(&w, Qt::Key_Control);
    press(&w, Qt::Key_Control);  // press and hold
    press(&w, Qt::Key_P);
    release(&w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(w.height(), start + CZarvoDlg::kTestAreaGrowth);
    EXPECT_TRUE(log->isVisible());
    EXPECT_TRUE(clear->isVisible());
    EXPECT_TRUE(w.testArea().testAreaShown());

    // A second P under the same press changes nothing.
    press(&w, Qt::Key_P);
    EXPECT_EQ(w.height(), start + CZarvoDlg::kTestAreaGrowth);

    release(&w, Qt::Key_Control);
    press(&w, Qt::Key_Control);
    press(&w, Qt::Key_P);
    EXPECT_EQ(w.height(), start);
    EXPECT_FALSE(log->isVisible());
    EXPECT_FALSE(clear->isVisible());
    EXPECT_TRUE(w.testArea().testAreaHidden());
}

TEST_F(TestAreaWindow, KeysPressedOnAChildControlCountOnce) {
    showActive();
    CZarvoDlg& w = *dlg;
    // A label ignores keys, so the press travels on to the window: still one press of Control.
    QWidget* status = w.control(ids::kStatusText);
    press(status, Qt::Key_Control);
    EXPECT_TRUE(w.testArea().controlToggled());
    release(status, Qt::Key_Control);
    press(status, Qt::Key_Control);
    EXPECT_FALSE(w.testArea().controlToggled());
}

TEST_F(TestAreaWindow, QWithTheControlToggleOnFlipsTheMarkerLabel) {
    showActive();
    CZarvoDlg& w = *dlg;
    QWidget* marker = w.control(ids::kTestMarker);
    ASSERT_TRUE(marker->isVisible());
    // Control pressed and released: the toggle is on, and Q alone flips the marker.
    press(&w, Qt::Key_Control);
    release(&w, Qt::Key_Control);
    press(&w, Qt::Key_Q, Qt::NoModifier);
    EXPECT_FALSE(marker->isVisible());
    press(&w, Qt::Key_Q, Qt::NoModifier);
    EXPECT_TRUE(marker->isVisible());
    // Q with Control held is 退出's shortcut: the window ends and the marker stays.
    QTest::keySequence(&w, QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.testArea().markerShown());
}

TEST_F(TestAreaWindow, ClearButtonEmptiesTheLogOnly) {
    showActive();
    CZarvoDlg& w = *dlg;
    auto* list = w.controlAs<QListWidget>(ids::kTestLog);
    list->addItem(QStringLiteral("写:0055AA"));
    list->addItem(QStringLiteral("读:0055AA"));
    const QString presence = w.controlAs<QWidget>(ids::kPresenceText)->property("text").toString();
    w.controlAs<QPushButton>(ids::kClearLogButton)->click();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(w.control(ids::kPresenceText)->property("text").toString(), presence);
}

}  // namespace
}  // namespace zarvo::test
