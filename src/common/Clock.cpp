#include "common/Clock.h"

#include <QCoreApplication>
#include <QThread>

namespace zarvo {

RealClock::RealClock() { m_timer.start(); }

// Monotonic: a change of the system time must not cut a wait short or stretch it.
qint64 RealClock::nowMs() { return m_timer.elapsed(); }

void RealClock::sleepMs(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

bool RealClock::pumpMessages() {
    if (QCoreApplication::instance() == nullptr) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !QCoreApplication::closingDown();
}

bool VirtualClock::pumpMessages() {
    ++pumpCount;
    if (onPump) onPump(m_now);
    return true;
}

}  // namespace zarvo
