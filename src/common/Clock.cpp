#include "common/Clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

namespace zarvo {

RealClock::RealClock() : m_start(QDateTime::currentMSecsSinceEpoch()) {}

qint64 RealClock::nowMs() {
    // Steady enough for waits of seconds; QElapsedTimer would need an instance per reader.
    return QDateTime::currentMSecsSinceEpoch() - m_start;
}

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
