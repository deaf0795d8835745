/*
 * Decides which attached host to use, working only on the list it is given and opening nothing.
 * Naming comes first: a serial counts as a name only while it is unique in that list, and the
 * choice then matches the user's text against those names and the nodes. The remaining functions
 * recheck an earlier choice and word the list and the failures for the user.
 */
#include "link/HostChoice.h"

#include <QCoreApplication>

#include <algorithm>

namespace zarvo {

namespace {

int serialCount(const std::vector<HidDeviceInfo>& hosts, const QString& serial) {
    return static_cast<int>(std::count_if(hosts.begin(), hosts.end(), [&](const HidDeviceInfo& h) {
        return h.serialNumber == serial;
    }));
}

}  // namespace

std::vector<NamedHost> nameHosts(const std::vector<HidDeviceInfo>& hosts) {
    std::vector<NamedHost> named;
    named.reserve(hosts.size());
    for (const HidDeviceInfo& h : hosts) {
        // With serials A, B, B the first host is named A and the other two by their paths. Empty
        // serials are excluded first, since a lone host without one would otherwise count as
        // unique.
        const bool bySerial = !h.serialNumber.isEmpty() && serialCount(hosts, h.serialNumber) == 1;
        named.push_back({h, bySerial ? h.serialNumber : h.path, bySerial});
    }
    return named;
}

HostChoice chooseHost(const std::vector<HidDeviceInfo>& hosts, const QString& wanted) {
    HostChoice choice;
    if (hosts.empty()) return choice;
    if (wanted.isEmpty()) {
        if (hosts.size() == 1) {
            choice.outcome = HostChoice::Outcome::Chosen;
            choice.index = 0;
        } else {
            choice.outcome = HostChoice::Outcome::Ambiguous;
        }
        return choice;
    }
    const std::vector<NamedHost> named = nameHosts(hosts);
    // A serial shared by two hosts matches neither, because both are named by path, and so ends as
    // NotFound.
    for (std::size_t i = 0; i < named.size(); ++i) {
        // A node always names its host; a serial only when it is the host's name.
        if (named[i].info.path == wanted || named[i].name == wanted) {
            choice.outcome = HostChoice::Outcome::Chosen;
            choice.index = static_cast<int>(i);
            return choice;
        }
    }
    choice.outcome = HostChoice::Outcome::NotFound;
    return choice;
}

bool choiceStillHolds(const QString& chosen, bool bySerial,
                      const std::vector<HidDeviceInfo>& hosts) {
    if (chosen.isEmpty()) return false;
    // Holds even when the host is absent from the list; chooseHost then reports NotFound.
    if (bySerial) return true;
    return std::any_of(hosts.begin(), hosts.end(),
                       [&](const HidDeviceInfo& h) { return h.path == chosen; });
}

QStringList hostListLines(const std::vector<HidDeviceInfo>& hosts) {
    QStringList lines;
    for (const HidDeviceInfo& h : hosts) {
        const QString serial = h.serialNumber.isEmpty()
                                   ? QCoreApplication::translate("HostChoice", "（无序列号）")
                                   : h.serialNumber;
        lines
            << QCoreApplication::translate("HostChoice", "序列号 %1  节点 %2").arg(serial, h.path);
    }
    return lines;
}

QString choiceFailureText(const HostChoice& choice, const QString& wanted, int hostCount) {
    switch (choice.outcome) {
        case HostChoice::Outcome::Ambiguous:
            return QCoreApplication::translate("HostChoice", "连接了 %1 台主机，请指定其中一台：")
                .arg(hostCount);
        case HostChoice::Outcome::NotFound:
            return QCoreApplication::translate("HostChoice",
                                               "没有找到主机 %1。已连接的主机（序列号相同或没有"
                                               "序列号的主机以节点指定）：")
                .arg(wanted);
        // Nothing to explain here: callers get an empty string.
        case HostChoice::Outcome::NoHost:
        case HostChoice::Outcome::Chosen:
            break;
    }
    return {};
}

}  // namespace zarvo
