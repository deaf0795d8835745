/*
 * Decides which of several attached hosts the commands go to, and words that choice for the
 * window. The chosen name is kept by the link and only the by-serial flag is kept here, so
 * choose() and forget() set both together. ensureChosen() first drops a choice that no longer
 * holds, then asks only if two or more hosts remain undecided.
 */
#include "operations/HostSelection.h"

#include "link/HostLink.h"

#include <QCoreApplication>

#include <algorithm>

namespace zarvo {

bool HostSelection::chooseAmong(const std::vector<HidDeviceInfo>& hosts, const Ask& ask) {
    if (hosts.empty()) return false;
    const std::vector<NamedHost> named = nameHosts(hosts);
    const HostChoice now = chooseHost(hosts, m_link.chosenDevice());
    // An empty name counts as no choice whatever chooseHost() answers, so the question then opens
    // with -1, as it does for a name that picks no host.
    const int current =
        m_link.chosenDevice().isEmpty() || now.outcome != HostChoice::Outcome::Chosen ? -1
                                                                                      : now.index;
    const int picked = ask(named, current);
    // With two hosts, 0 and 1 are accepted; -1 or 2 leaves the earlier choice untouched.
    if (picked < 0 || picked >= static_cast<int>(named.size())) return false;
    choose(named[static_cast<std::size_t>(picked)]);
    return true;
}

bool HostSelection::ensureChosen(const Ask& ask) {
    const std::vector<HidDeviceInfo> hosts = m_link.attachedHosts();
    // Runs before the count is looked at, so a choice that no longer holds is dropped even when a
    // single host is left and nothing is asked.
    follow(hosts);
    if (hosts.size() < 2) return true;
    if (chooseHost(hosts, m_link.chosenDevice()).outcome == HostChoice::Outcome::Chosen &&
        !m_link.chosenDevice().isEmpty())
        return true;
    return chooseAmong(hosts, ask);
}

void HostSelection::follow(const std::vector<HidDeviceInfo>& hosts) {
    if (m_link.chosenDevice().isEmpty()) return;
    if (!choiceStillHolds(m_link.chosenDevice(), m_bySerial, hosts)) forget();
}

void HostSelection::choose(const NamedHost& host) {
    // Compared before chooseDevice() replaces the name; afterwards the two would match and the
    // connection to the former host would be kept.
    const bool other = host.name != m_link.chosenDevice();
    m_link.chooseDevice(host.name);
    m_bySerial = host.bySerial;
    // Another host: the next report searches and opens the one chosen.
    if (other) m_link.setHostConnected(0);
}

void HostSelection::forget() {
    m_link.chooseDevice(QString());
    m_bySerial = false;
}

const QString& HostSelection::chosen() const {
    return m_link.chosenDevice();
}

QString severalHostsText(const std::vector<HidDeviceInfo>& hosts, const QString& chosen) {
    if (hosts.size() < 2) return {};
    const HostChoice choice = chooseHost(hosts, chosen);
    if (chosen.isEmpty() || choice.outcome != HostChoice::Outcome::Chosen) {
        return QCoreApplication::translate("HostSelection", "已连接 %1 台主机，尚未选择")
            .arg(hosts.size());
    }
    // Relies on nameHosts() keeping the order of hosts, since the index was found in that list.
    return QCoreApplication::translate("HostSelection", "设备已连接：%1")
        .arg(nameHosts(hosts)[static_cast<std::size_t>(choice.index)].name);
}

QString hostChoiceLabel(const NamedHost& host) {
    if (host.bySerial) {
        return QCoreApplication::translate("HostSelection", "%1（节点 %2）")
            .arg(host.name, host.info.path);
    }
    return host.info.serialNumber.isEmpty()
               ? QCoreApplication::translate("HostSelection", "%1（无序列号）").arg(host.name)
               : QCoreApplication::translate("HostSelection", "%1（序列号 %2 不唯一）")
                     .arg(host.name, host.info.serialNumber);
}

bool removalConcernsHost(const QString& devnode, const std::optional<HidDeviceInfo>& openHost,
                         const std::vector<HidDeviceInfo>& hosts) {
    // When it cannot be told whose node went, the answer is true; only a named node that differs
    // from the open host's, among several hosts, gives false.
    if (devnode.isEmpty() || hosts.size() < 2 || !openHost) return true;
    return devnode == openHost->path;
}

}  // namespace zarvo
