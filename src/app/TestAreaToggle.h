#pragma once

namespace zarvo {

// The keyboard rule that shows and hides the test area and the marker label.
//
// Control carries a toggle state that flips at every press of the key and is off at start,
// the way the desktop keeps it per key. With Control held, P shows the test area when the
// toggle is off and hides it when the toggle is on, so a second P under the same press does
// not undo the first. Q with Control held or toggled flips the marker label; in the window,
// Control+Q is the shortcut of 退出 and never reaches the rule, so Q alone after one press of
// Control is the way to the marker.
class TestAreaToggle {
public:
    enum class Action { None, ShowTestArea, HideTestArea, ToggleMarker };

    // The window's start: the test area is hidden and the marker shown.
    void initialise();

    void controlPressed() { m_controlToggled = !m_controlToggled; }
    Action keyP(bool controlDown);
    Action keyQ(bool controlDown);

    bool controlToggled() const { return m_controlToggled; }
    bool testAreaHidden() const { return m_testAreaHidden; }
    bool testAreaShown() const { return m_testAreaShown; }
    bool markerShown() const { return m_markerShown; }

private:
    bool m_controlToggled = false;
    bool m_testAreaHidden = false;
    bool m_testAreaShown = false;
    bool m_markerShown = false;
};

}  // namespace zarvo
