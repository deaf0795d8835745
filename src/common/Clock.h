#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <functional>

namespace zarvo {

// Every wait of the host link and the host operations reads this clock, so that tests
// run the 5000 ms, 30 ms, 10 ms and 60 000 ms limits on virtual time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() = 0;
    virtual void sleepMs(int ms) = 0;
    // Lets the window handle its pending events; false when the application is quitting.
    virtual bool pumpMessages() = 0;

    // Microseconds on the time line of nowMs(), for pacing frames to a deadline.
    virtual qint64 nowUs() { return nowMs() * 1000; }
    // Returns once nowUs() has reached deadlineUs, at once when it already has.
    virtual void sleepUntilUs(qint64 deadlineUs);
};

// Monotonic time from QElapsedTimer, sleeps with QThread::msleep, pumps the Qt event loop.
class RealClock : public Clock {
public:
    RealClock();
    qint64 nowMs() override;
    void sleepMs(int ms) override;
    bool pumpMessages() override;
    qint64 nowUs() override;
    void sleepUntilUs(qint64 deadlineUs) override;

private:
    QElapsedTimer m_timer;
};

// Virtual time: sleeping advances it at once. Hooks let tests act "during" a pump.
class VirtualClock : public Clock {
public:
    qint64 nowMs() override { return m_now; }
    void sleepMs(int ms) override { m_now += ms > 0 ? ms : 0; }
    bool pumpMessages() override;
    void advance(qint64 ms) { m_now += ms; }

    // Called on every pumpMessages(), with the current virtual time.
    std::function<void(qint64)> onPump;
    int pumpCount = 0;

private:
    qint64 m_now = 0;
};

}  // namespace zarvo
