#pragma once

#include "link/HidBackend.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zarvo {

// Which of the attached hosts the host commands go to.
//
// A host is named by its USB serial string when it has one that no other attached host
// shares, and by its node otherwise. A name given by the user (zarvo-cli --device, the
// window's 选择主机…) picks the host whose node it is, or the one host whose serial it is.
// With no name given, a lone host is taken as it always was; several hosts are a question.

// One attached host and the name it goes by.
struct NamedHost {
    HidDeviceInfo info;
    QString name;           // the serial string, or the node when the serial cannot tell it apart
    bool bySerial = false;  // named by its serial string
};

// The hosts in their listed order, each with its name.
std::vector<NamedHost> nameHosts(const std::vector<HidDeviceInfo>& hosts);

struct HostChoice {
    enum class Outcome {
        NoHost,     // none attached: the commands say the device is not connected, as ever
        Chosen,     // `index` is the host to open
        Ambiguous,  // several attached, none named
        NotFound,   // the name given names no attached host (or a serial that several share)
    };
    Outcome outcome = Outcome::NoHost;
    int index = -1;  // into the hosts given, for Chosen
};

// The host that `wanted` (a serial or a node; empty: none named) picks among `hosts`.
HostChoice chooseHost(const std::vector<HidDeviceInfo>& hosts, const QString& wanted);

// Whether a choice made earlier still holds for the hosts attached now: one by serial always
// does (the host keeps its serial when it is plugged in again, whatever node it gets); one by
// node only while that node is attached, since a node given again may be another host.
bool choiceStillHolds(const QString& chosen, bool bySerial,
                      const std::vector<HidDeviceInfo>& hosts);

// One line per host, "序列号 S  节点 N" (a host without a serial string says so).
QStringList hostListLines(const std::vector<HidDeviceInfo>& hosts);
// The line naming why no host was chosen (Ambiguous, NotFound); empty for the others.
QString choiceFailureText(const HostChoice& choice, const QString& wanted, int hostCount);

}  // namespace zarvo
