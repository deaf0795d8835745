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
    QString serialNumber;  // the USB serial string; empty when the device has none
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

// How long the link waits for one report of a backend's devices.
struct LinkTimeouts {
    static constexpr int kDefaultReadMs = 5000;
    static constexpr int kDefaultWriteMs = 30;
    int readMs = kDefaultReadMs;    // an input report
    int writeMs = kDefaultWriteMs;  // an output report
};

// Why a device listed by enumerate() could not be opened.
enum class OpenFailure {
    Refused,  // it is there but cannot be opened for a reason other than access (busy, ...)
    Gone,     // it went away between enumeration and open
    Denied,   // it is there but this user may not open it (EACCES, EPERM)
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    virtual std::vector<HidDeviceInfo> enumerate() = 0;
    // Opens a path that enumerate() returned; nullptr and *error set when it cannot.
    virtual std::unique_ptr<HidDevice> open(const HidDeviceInfo& info, QString* error) = 0;
    // open() that also tells why: no access, gone, or refused for another reason. A backend
    // that cannot tell them apart counts every failure as refused.
    virtual std::unique_ptr<HidDevice> tryOpen(const HidDeviceInfo& info, QString* error,
                                               OpenFailure* failure) {
        std::unique_ptr<HidDevice> device = open(info, error);
        if (!device && failure) *failure = OpenFailure::Refused;
        return device;
    }

    // The link's time limits for this backend's devices. A real device gets the defaults;
    // tests of the real backend shorten them so that a timeout takes a fraction of a second.
    const LinkTimeouts& timeouts() const { return m_timeouts; }
    void setTimeouts(const LinkTimeouts& timeouts) { m_timeouts = timeouts; }

private:
    LinkTimeouts m_timeouts;
};

}  // namespace zarvo
