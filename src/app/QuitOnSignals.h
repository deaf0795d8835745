#pragma once

#include <QObject>

class QSocketNotifier;

namespace zarvo {

// Ends the application's event loops cleanly on SIGTERM and SIGINT, so that the window's
// exit path runs (the simulated host's state is written back, locks are released) instead of
// the process dying where it stands. The handler only writes a byte to a socket pair; the
// quit happens in the event loop. One instance at a time; the previous handlers come back
// when it is destroyed.
class QuitOnSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignals(QObject* parent = nullptr);
    ~QuitOnSignals() override;

    // Whether the handlers are installed (false when the socket pair could not be made).
    bool isActive() const { return m_notifier != nullptr; }
    // The signal that ended the run; 0 when none came.
    int received() const { return m_received; }

signals:
    void quitting(int signal);

private:
    void onReadable();

    QSocketNotifier* m_notifier = nullptr;
    int m_received = 0;
};

}  // namespace zarvo
