#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace zarvo {

// Whether the host is attached, as the window's status row shows it. Until the host is found a
// search runs every second (timer 5); a removed device sets off a follow-up one second later
// (timer 10) which, unless a search has found the host again meanwhile, takes the host as gone
// and searches again.
// The link is reached only through signals, answered through searchFinished: connected directly
// while the link lives on the window's thread, they can be queued to a thread of its own.
class HostPresence : public QObject {
    Q_OBJECT
public:
    static constexpr int kSearchPeriodMs = 1000;
    static constexpr int kRemovalFollowUpMs = 1000;

    // What the status row says: 没有找到设备, 设备已连接, 设备已断开.
    enum class State { NotFound, Connected, Disconnected };

    // hostBusy: a transfer owns the device, and the search waits for the next tick.
    explicit HostPresence(std::function<bool()> hostBusy, QObject* parent = nullptr);

    // Starts the searches.
    void start();

    bool present() const { return m_present; }
    State state() const { return m_state; }
    // Timer 5 runs.
    bool searching() const { return m_searchTimer.isActive(); }
    // Timer 10 runs.
    bool followingRemoval() const { return m_removalTimer.isActive(); }

public Q_SLOTS:
    // Timer 5: asks for a search, unless the host is busy or the last search is unanswered.
    void tick();
    // The link's answer to searchRequested.
    void searchFinished(bool found);
    // A HID device went away: the display follows one second later.
    void deviceRemoved();
    // Timer 10.
    void removalTick();

Q_SIGNALS:
    // A search is due: the link looks for the host and answers with searchFinished.
    void searchRequested();
    // The host is taken as gone: the link forgets it.
    void hostLost();
    // After every search: whether it found the host (the picture beside the text follows it).
    void searched(bool found);
    void stateChanged(zarvo::HostPresence::State state);

private:
    void setState(State state);

    std::function<bool()> m_hostBusy;
    QTimer m_searchTimer;   // timer 5
    QTimer m_removalTimer;  // timer 10
    bool m_present = false;
    bool m_searchOut = false;
    State m_state = State::NotFound;
};

}  // namespace zarvo
