/*
 * Joins several backends into one by remembering, at each enumeration, which of them listed each
 * path, and passing an open on to that one. A path can therefore be opened only after enumerate
 * has listed it.
 */
#include "simhost/SimulatedHostSet.h"

#include <utility>

namespace zarvo {

SimulatedHostSet::SimulatedHostSet(std::vector<HidBackend*> hosts) : m_hosts(std::move(hosts)) {
    if (!m_hosts.empty()) setTimeouts(m_hosts.front()->timeouts());
}

std::vector<HidDeviceInfo> SimulatedHostSet::enumerate() {
    std::vector<HidDeviceInfo> all;
    // Starting afresh makes a node that has since vanished fail to open as Gone.
    m_owner.clear();
    for (HidBackend* host : m_hosts) {
        for (HidDeviceInfo& d : host->enumerate()) {
            // The foreign devices beside each host are made up alike; the first lister owns
            // a node.
            if (!m_owner.contains(d.path)) m_owner.insert(d.path, host);
            // Moved only after its path was used above; a path listed twice stays twice in the
            // result.
            all.push_back(std::move(d));
        }
    }
    return all;
}

std::unique_ptr<HidDevice> SimulatedHostSet::open(const HidDeviceInfo& info, QString* error) {
    return tryOpen(info, error, nullptr);
}

std::unique_ptr<HidDevice> SimulatedHostSet::tryOpen(const HidDeviceInfo& info, QString* error,
                                                     OpenFailure* failure) {
    HidBackend* owner = m_owner.value(info.path, nullptr);
    if (owner == nullptr) {
        if (error) *error = QStringLiteral("%1: No such device").arg(info.path);
        if (failure) *failure = OpenFailure::Gone;
        return nullptr;
    }
    return owner->tryOpen(info, error, failure);
}

}  // namespace zarvo
