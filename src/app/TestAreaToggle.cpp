#include "app/TestAreaToggle.h"

namespace zarvo {

void TestAreaToggle::initialise() {
    m_testAreaHidden = true;
    m_testAreaShown = false;
    m_markerShown = true;
}

TestAreaToggle::Action TestAreaToggle::keyP(bool controlDown) {
    Action action = Action::None;
    if (controlDown && !m_controlToggled && m_testAreaHidden) {
        m_testAreaHidden = false;
        m_testAreaShown = true;
        action = Action::ShowTestArea;
    }
    // Checked after the first test on purpose: with the toggle on, only a shown area can go.
    if (controlDown && m_controlToggled && m_testAreaShown) {
        m_testAreaShown = false;
        m_testAreaHidden = true;
        action = Action::HideTestArea;
    }
    return action;
}

TestAreaToggle::Action TestAreaToggle::keyQ(bool controlDown) {
    if (!controlDown && !m_controlToggled) return Action::None;
    m_markerShown = !m_markerShown;
    return Action::ToggleMarker;
}

}  // namespace zarvo
