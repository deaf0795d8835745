#pragma once

#include "link/HidBackend.h"

#include <QSet>

namespace zarvo {

// HID access through hidapi's hidraw back end. Device attributes and strings come from
// enumeration, so only the host itself is ever opened. Report lengths come from the hidraw
// node's report descriptor (HidrawReportLengths), which hidapi 0.13 cannot give.
//
// hidraw delivers the reports of a device without report IDs without their ID byte and
// takes a written report with the ID byte 0 first; the devices opened here keep the link's
// layout (report ID first) both ways. A write that the node takes only in part fails.
class HidapiBackend : public HidBackend {
public:
    explicit HidapiBackend(const LinkTimeouts& timeouts = {});
    ~HidapiBackend() override;
    HidapiBackend(const HidapiBackend&) = delete;
    HidapiBackend& operator=(const HidapiBackend&) = delete;

    std::vector<HidDeviceInfo> enumerate() override;
    // Only paths returned by the latest enumerate() are opened; hidapi misbehaves on others.
    std::unique_ptr<HidDevice> open(const HidDeviceInfo& info, QString* error) override;
    // No access (EACCES, EPERM) is denied, a node that no longer exists is gone; every other
    // failure is a refusal. *error is hidapi's own text, else the system's.
    std::unique_ptr<HidDevice> tryOpen(const HidDeviceInfo& info, QString* error,
                                       OpenFailure* failure) override;

    // The kind of failure an errno of open(2) on a hidraw node means.
    static OpenFailure failureOf(int errnoValue);
    // Why path cannot be opened for reading and writing now, asked of the system itself:
    // hidapi keeps no errno of its failed open. Refused, with *reason empty, when it can.
    static OpenFailure probeOpen(const QString& path, QString* reason);

private:
    QSet<QString> m_enumeratedPaths;
};

}  // namespace zarvo
