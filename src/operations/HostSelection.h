#pragma once

#include "link/HostChoice.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zarvo {

class HostLink;

// The window's choice among several attached hosts: which one its host commands go to. The
// link keeps the name chosen (HostLink::chooseDevice) and opens that host; this keeps how it
// was chosen, so that a host named by its serial string is followed when it is unplugged and
// plugged in again (under whatever node), while a host named by its node only is asked for
// again once that node has gone.
class HostSelection {
public:
    explicit HostSelection(HostLink& link) : m_link(link) {}

    // The question: the hosts with their names and the one chosen now (-1: none); the answer
    // is the index picked, or -1 when the user picked none.
    using Ask = std::function<int(const std::vector<NamedHost>& hosts, int current)>;

    // 主机操作 → 选择主机…: asks among the hosts attached now. True when one was chosen; with
    // none attached nothing is asked.
    bool chooseAmong(const std::vector<HidDeviceInfo>& hosts, const Ask& ask);
    // Before a host command: with two or more hosts attached and none chosen, asks which.
    // False when the user picked none, and the command is not to run.
    bool ensureChosen(const Ask& ask);
    // After every search, with the hosts it found: a choice by node whose node has gone is
    // forgotten.
    void follow(const std::vector<HidDeviceInfo>& hosts);

    void choose(const NamedHost& host);
    void forget();
    const QString& chosen() const;
    bool chosenBySerial() const { return m_bySerial; }

private:
    HostLink& m_link;
    bool m_bySerial = false;
};

// What the status row says of a connection to one of several hosts: which one the commands
// go to, by its name (its serial string where that tells it apart), or that none is chosen
// yet. Empty with one host or none, where the presence's own text (设备已连接) stands.
QString severalHostsText(const std::vector<HidDeviceInfo>& hosts, const QString& chosen);

// How a host is offered in the question: its name, and its node beside a serial.
QString hostChoiceLabel(const NamedHost& host);

// Whether a removal of devnode concerns the host the window works with: with several hosts
// attached, the removal of another one's node leaves the open host's work alone. With one
// host, or a removal that names no node, every removal counts.
bool removalConcernsHost(const QString& devnode, const std::optional<HidDeviceInfo>& openHost,
                         const std::vector<HidDeviceInfo>& hosts);

}  // namespace zarvo
