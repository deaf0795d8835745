#include "common/Clock.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <thread>

namespace zarvo {

RealClock::RealClock() {
    m_timer.start();
}

// Monotonic: a change of the system time must not cut a wait short or stretch it.
qint64 RealClock::nowMs() {
    return m_timer.elapsed();
}

void RealClock::sleepMs(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

qint64 RealClock::nowUs() {
    return m_timer.nsecsElapsed() / 1000;
}

void RealClock::sleepUntilUs(qint64 deadlineUs) {
    // A sleep never ends early, but a signal can cut it short: look again.
    for (qint64 now = nowUs(); now < deadlineUs; now = nowUs())
        std::this_thread::sleep_for(std::chrono::microseconds(deadlineUs - now));
}

bool RealClock::pumpMessages() {
    if (QCoreApplication::instance() == nullptr) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !QCoreApplication::closingDown();
}

QTime RealClock::timeOfDay() {
    return QTime::currentTime();
}

void Clock::sleepUntilUs(qint64 deadlineUs) {
    const qint64 left = deadlineUs - nowUs();
    if (left > 0) sleepMs(static_cast<int>((left + 999) / 1000));
}

void VirtualClock::sleepMs(int ms) {
    m_now += ms > 0 ? ms : 0;
    if (onSleep) onSleep(m_now.load());
}

bool VirtualClock::pumpMessages() {
    ++pumpCount;
    if (onPump) onPump(m_now);
    return true;
}

QTime VirtualClock::timeOfDay() {
    // addMSecs wraps at midnight; whole days are dropped first so that the int cannot overflow.
    constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
    return m_timeOfDay.addMSecs(static_cast<int>((m_now - m_timeOfDaySetAt) % kDayMs));
}

QDateTime VirtualClock::localDateTime() {
    constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
    const QTime start = m_timeOfDay.isValid() ? m_timeOfDay : QTime(0, 0);
    const qint64 days = (start.msecsSinceStartOfDay() + (m_now - m_timeOfDaySetAt)) / kDayMs;
    return QDateTime(m_date.addDays(days), timeOfDay());
}

void VirtualClock::setTimeOfDay(const QTime& time) {
    m_timeOfDay = time;
    m_timeOfDaySetAt = m_now;
}

}  // namespace zarvo
