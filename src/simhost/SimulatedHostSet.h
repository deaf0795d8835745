#pragma once

#include "link/HidBackend.h"

#include <QHash>

#include <vector>

namespace zarvo {

// Several simulated hosts on one desk as one backend: enumeration lists each host's devices
// in turn, and a device is opened by the backend that listed it. Each host keeps its own
// state file, node and USB serial string (EmulatedHost::setPlace).
class SimulatedHostSet : public HidBackend {
public:
    // The backends of the hosts, in their order; they outlive the set. The time limits are
    // the first one's.
    explicit SimulatedHostSet(std::vector<HidBackend*> hosts);

    std::vector<HidDeviceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const HidDeviceInfo& info, QString* error) override;
    // A node that no host listed at the last enumeration is gone.
    std::unique_ptr<HidDevice> tryOpen(const HidDeviceInfo& info, QString* error,
                                       OpenFailure* failure) override;

private:
    std::vector<HidBackend*> m_hosts;
    QHash<QString, HidBackend*> m_owner;  // node -> the backend that listed it last
};

}  // namespace zarvo
