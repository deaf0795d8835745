#pragma once

#include "link/HidBackend.h"

#include <QSet>

namespace zarvo {

// HID access through hidapi's hidraw back end. Device attributes and strings come from
// enumeration, so only the host itself is ever opened. Report lengths come from the hidraw
// node's report descriptor (HidrawReportLengths), which hidapi 0.13 cannot give.
class HidapiBackend : public HidBackend {
public:
    HidapiBackend();
    ~HidapiBackend() override;
    HidapiBackend(const HidapiBackend&) = delete;
    HidapiBackend& operator=(const HidapiBackend&) = delete;

    std::vector<HidDeviceInfo> enumerate() override;
    // Only paths returned by the latest enumerate() are opened; hidapi misbehaves on others.
    std::unique_ptr<HidDevice> open(const HidDeviceInfo& info, QString* error) override;

private:
    QSet<QString> m_enumeratedPaths;
};

}  // namespace zarvo
