#pragma once

#include "hidraw/HidrawHostNode.h"

#include <QString>

#include <memory>
#include <vector>

namespace zarvo::test {

// A umockdev testbed: a private /sys and /dev that libudev, hidapi and the link see instead
// of the machine's, for as long as it lives. Needs the process to run under umockdev-wrapper
// (libumockdev-preload); only one testbed may live at a time.
class HidrawTestbed {
public:
    // nullptr, with the reason in *whyNot, where umockdev cannot run.
    static std::unique_ptr<HidrawTestbed> start(QString* whyNot);
    ~HidrawTestbed();
    HidrawTestbed(const HidrawTestbed&) = delete;
    HidrawTestbed& operator=(const HidrawTestbed&) = delete;

    // Plugs in another host at 0483:1234 on the next USB port: /dev/hidraw0, then 1, ...
    // nullptr and *error when the testbed refuses it.
    HidrawHostNode* addHost(QString* error);
    HidrawHostNode& host(int index) { return *m_hosts.at(index); }

private:
    explicit HidrawTestbed(_UMockdevTestbed* bed, QString description);

    _UMockdevTestbed* m_bed;
    QString m_description;  // host.umockdev, the first host's description
    std::vector<std::unique_ptr<HidrawHostNode>> m_hosts;
};

}  // namespace zarvo::test
