/*
 * Turns a count of finished frames and the clock into a percentage and a time left.
 */
#include "operations/TransferMeter.h"

#include "common/Clock.h"

namespace zarvo {

TransferMeter::TransferMeter(Clock& clock, TransferStatus::Kind kind, int frames) : m_clock(clock) {
    m_status.kind = kind;
    m_status.frames = frames;
    m_status.running = true;
}

bool TransferMeter::advance() {
    TransferStatus& s = m_status;
    // Also keeps a transfer of zero frames away from the division below.
    if (s.done >= s.frames) return false;
    ++s.done;
    const qint64 now = m_clock.nowMs();
    if (s.done == 1) m_firstMs = now;
    const int percent = static_cast<int>(qint64(s.done) * 100 / s.frames);
    // The pace is measured between frames, from the first on; one frame alone tells none.
    const qint64 left = s.done == s.frames ? 0
                        : s.done == 1      ? -1
                                           : (now - m_firstMs) * (s.frames - s.done) / (s.done - 1);
    // Seconds round up as in estimate(). Frame 5 of 10, 2000 ms after the first, leaves 2000 * 5 /
    // 4 = 2500 ms, shown as 3.
    const bool changed = percent != s.percent || (left + 999) / 1000 != (s.msLeft + 999) / 1000;
    s.percent = percent;
    s.msLeft = left;
    return changed;
}

}  // namespace zarvo
