#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace zarvo {

// One HID interface as enumeration reports it: no opening needed for these fields.
struct HidDeviceInfo {
    QString path;
    quint16 vendorId = 0;
    quint16 productId = 0;
    quint16 release = 0;
    QString manufacturer;
    QString product;
};

// An opened HID device. Reports travel with byte 0 = report ID 0, 65 bytes for the host.
class HidDevice {
public:
    virtual ~HidDevice() = default;
    // Writes len bytes (report ID first). Returns bytes written, 0 when the write did not
    // complete within timeoutMs, -1 on any other failure.
    virtual int write(const quint8* data, int len, int timeoutMs) = 0;
    // Reads one input report into data (report ID 0 first). Returns bytes read, 0 when
    // nothing arrived within timeoutMs, -1 on failure (device gone).
    virtual int read(quint8* data, int len, int timeoutMs) = 0;
    // Why the last read or write returned -1, in the backend's own words; empty when the
    // backend gives no reason. Meaningful only right after such a failure.
    virtual QString lastError() const = 0;
    // Report lengths including the report ID byte.
    virtual int inputReportLength() const = 0;
    virtual int outputReportLength() const = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    virtual std::vector<HidDeviceInfo> enumerate() = 0;
    // Opens a path that enumerate() returned; nullptr and *error set when it cannot.
    virtual std::unique_ptr<HidDevice> open(const HidDeviceInfo& info, QString* error) = 0;
};

}  // namespace zarvo
