#pragma once

#include <QtGlobal>

namespace zarvo {

class Clock;

// Paces frames to a deadline: a frame goes no sooner than the interval after the previous
// one, and whatever the program does between two frames (the progress bar, the log, events)
// runs inside that pause instead of adding to it.
class FramePacer {
public:
    FramePacer(Clock& clock, int intervalMs);

    // Waits until the interval since the previous frame has passed; not at all before the
    // first frame.
    void waitForTurn();
    // The frame has just gone out: the next may go one interval from now.
    void frameSent();
    // The frame went out at atUs (on the clock's nowUs time line): the next may go one
    // interval after that. What ran since then (the log line, the progress bar) is already
    // part of the pause.
    void frameSentAt(qint64 atUs);

private:
    Clock& m_clock;
    qint64 m_intervalUs;
    qint64 m_nextUs = -1;
};

}  // namespace zarvo
