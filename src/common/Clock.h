#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QTime>
#include <QtGlobal>

#include <atomic>
#include <functional>

namespace zarvo {

// Every wait of the host link and the host operations reads this clock, so that tests
// run the 5000 ms, 30 ms, 10 ms and 60 000 ms limits on virtual time. The wall-clock time of
// day (sent to the host, offered as the display time) is read here too, so that tests can fix it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() = 0;
    virtual void sleepMs(int ms) = 0;
    // Lets the window handle its pending events; false when the application is quitting. Only
    // table work in steps on the window's thread uses it: host work runs on a thread of its own.
    virtual bool pumpMessages() = 0;
    // The local time of day; invalid when it cannot be had.
    virtual QTime timeOfDay() = 0;
    // The local date and time, as the names and the ages of the host's backups take it.
    virtual QDateTime localDateTime() { return QDateTime::currentDateTime(); }

    // Microseconds on the time line of nowMs(), for pacing frames to a deadline.
    virtual qint64 nowUs() { return nowMs() * 1000; }
    // Returns once nowUs() has reached deadlineUs, at once when it already has.
    virtual void sleepUntilUs(qint64 deadlineUs);
};

// Monotonic time from QElapsedTimer, sleeps with QThread::msleep, pumps the Qt event loop; the
// time of day is the system's local time.
class RealClock : public Clock {
public:
    RealClock();
    qint64 nowMs() override;
    void sleepMs(int ms) override;
    bool pumpMessages() override;
    QTime timeOfDay() override;
    qint64 nowUs() override;
    void sleepUntilUs(qint64 deadlineUs) override;

private:
    QElapsedTimer m_timer;
};

// Virtual time: sleeping advances it at once. Hooks let tests act "during" a pump or a sleep (a
// host job's pause between frames, its wait for a reply). The time of day starts at midnight,
// can be set, and moves on with the virtual time (wrapping at midnight). The time may be read
// and moved on from a job's thread while the window's thread reads it.
class VirtualClock : public Clock {
public:
    qint64 nowMs() override { return m_now.load(); }
    void sleepMs(int ms) override;
    bool pumpMessages() override;
    QTime timeOfDay() override;
    void advance(qint64 ms) { m_now += ms; }
    // The time of day now; an invalid time stays invalid.
    void setTimeOfDay(const QTime& time);
    // The date set (1 January 2026 until then), moved on past each midnight of the time of
    // day, at the time of day.
    QDateTime localDateTime() override;
    // The date of the time of day as it was last set.
    void setDate(const QDate& date) { m_date = date; }

    // Called on every pumpMessages(), with the current virtual time.
    std::function<void(qint64)> onPump;
    int pumpCount = 0;
    // Called after every sleep, with the virtual time it ended at; on the thread that slept.
    std::function<void(qint64)> onSleep;

private:
    std::atomic<qint64> m_now{0};
    QTime m_timeOfDay = QTime(0, 0);
    QDate m_date = QDate(2026, 1, 1);
    qint64 m_timeOfDaySetAt = 0;
};

}  // namespace zarvo
