#pragma once

#include "link/HidBackend.h"

namespace zarvo {

class Clock;
class EmulatedHost;
class SharedHostFile;

// The simulated host as the link sees it when its state is shared with other processes:
// every enumeration, open, report write and report read is one read-modify-write of the
// state file (SharedHostFile::update), so a press queued by another process is seen by the
// next read and a change of this one reaches the file at once.
//
// A read looks at the host, then waits without the lock until the next reply falls due, for
// kSliceMs at most, and looks again: another process can queue a press while a learn request
// waits for one, and a reply still comes at its own moment.
class SharedHostBackend : public HidBackend {
public:
    static constexpr int kSliceMs = 50;

    SharedHostBackend(EmulatedHost& host, SharedHostFile& file, Clock& clock);

    std::vector<HidDeviceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const HidDeviceInfo& info, QString* error) override;
    std::unique_ptr<HidDevice> tryOpen(const HidDeviceInfo& info, QString* error,
                                       OpenFailure* failure) override;

private:
    SharedHostFile& m_file;
    Clock& m_clock;
};

}  // namespace zarvo
