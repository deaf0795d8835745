#pragma once

#include "operations/TransferStatus.h"

namespace zarvo {

class Clock;

// Counts the frames of one transfer against the clock: the percentage, and the time left
// estimated from the pace so far. It tells when what is shown changed, so the window and the
// command line redraw a few times a second rather than once per frame.
class TransferMeter {
public:
    TransferMeter(Clock& clock, TransferStatus::Kind kind, int frames);

    // One more frame done. True when the percentage or the whole seconds left changed.
    bool advance();
    void finish() { m_status.running = false; }

    const TransferStatus& status() const { return m_status; }

private:
    Clock& m_clock;
    qint64 m_firstMs = 0;
    TransferStatus m_status;
};

}  // namespace zarvo
