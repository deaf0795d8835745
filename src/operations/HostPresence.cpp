/*
 * Tracks the host with two timers and a few flags. The search timer asks for one search at a time
 * until searchFinished(true) stops it; a removal starts the second timer, whose tick reports the
 * loss and restarts the searches.
 */
#include "operations/HostPresence.h"

#include <utility>

namespace zarvo {

HostPresence::HostPresence(std::function<bool()> hostBusy, QObject* parent)
    : QObject(parent), m_hostBusy(std::move(hostBusy)) {
    m_searchTimer.setInterval(kSearchPeriodMs);
    connect(&m_searchTimer, &QTimer::timeout, this, &HostPresence::tick);
    m_removalTimer.setInterval(kRemovalFollowUpMs);
    connect(&m_removalTimer, &QTimer::timeout, this, &HostPresence::removalTick);
}

void HostPresence::start() {
    m_searchTimer.start(kSearchPeriodMs);
}

void HostPresence::tick() {
    // A transfer in progress owns the device; the search waits for the next tick.
    if (m_searchOut || (m_hostBusy && m_hostBusy())) return;
    // Set before the signal: over a direct connection searchFinished runs inside the emit and
    // clears it, and setting it afterwards would block every later search.
    m_searchOut = true;
    Q_EMIT searchRequested();
}

void HostPresence::searchFinished(bool found) {
    m_searchOut = false;
    if (found) {
        m_searchTimer.stop();
        m_present = true;
        setState(State::Connected);
    }
    Q_EMIT searched(found);
}

void HostPresence::deviceRemoved() {
    m_present = false;
    m_removalTimer.start(kRemovalFollowUpMs);
}

void HostPresence::removalTick() {
    if (m_present) return;
    // The link is told to forget the host before searching resumes.
    Q_EMIT hostLost();
    setState(State::Disconnected);
    m_searchTimer.start(kSearchPeriodMs);
    m_removalTimer.stop();
}

void HostPresence::setState(State state) {
    m_state = state;
    Q_EMIT stateChanged(state);
}

}  // namespace zarvo
