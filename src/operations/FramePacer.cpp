/*
 * Keeps one deadline in microseconds: callers wait for it, send, then report the send to move it.
 */
#include "operations/FramePacer.h"

#include "common/Clock.h"

namespace zarvo {

FramePacer::FramePacer(Clock& clock, int intervalMs)
    : m_clock(clock), m_intervalUs(qint64(intervalMs) * 1000) {}

void FramePacer::waitForTurn() {
    // Negative until a first frame is reported.
    if (m_nextUs >= 0) m_clock.sleepUntilUs(m_nextUs);
}

void FramePacer::frameSent() {
    frameSentAt(m_clock.nowUs());
}

void FramePacer::frameSentAt(qint64 atUs) {
    m_nextUs = atUs + m_intervalUs;
}

}  // namespace zarvo
