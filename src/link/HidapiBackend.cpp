#include "link/HidapiBackend.h"

#include "link/HidrawReportLengths.h"

#include <hidapi.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace zarvo {

namespace {

// hid_init / hid_exit bracket the life of every backend in the process that used the library:
// it is initialised when a backend first lists the devices.
std::mutex g_initMutex;
int g_initCount = 0;
bool g_initialised = false;

void initialiseHidapi() {
    std::lock_guard<std::mutex> lock(g_initMutex);
    if (!g_initialised) {
        hid_init();
        g_initialised = true;
    }
}

QString fromWide(const wchar_t* text) {
    return text ? QString::fromWCharArray(text) : QString();
}

// Closes the hidapi handle when the last user is done: a write that outlived its time limit
// keeps the handle alive on its own thread until the kernel lets it go.
struct HandleOwner {
    explicit HandleOwner(hid_device* h) : handle(h) {}
    ~HandleOwner() { hid_close(handle); }
    hid_device* handle;
};

struct WriteResult {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int result = -1;
};

class HidapiDevice : public HidDevice {
public:
    HidapiDevice(hid_device* handle, ReportLengths lengths)
        : m_handle(std::make_shared<HandleOwner>(handle)), m_lengths(lengths) {}

    int write(const quint8* data, int len, int timeoutMs) override {
        // hidraw writes block in the kernel for up to seconds and ignore non-blocking mode,
        // so the write runs on its own thread and the caller waits only timeoutMs for it.
        std::vector<unsigned char> bytes(data, data + std::max(len, 0));
        auto outcome = std::make_shared<WriteResult>();
        std::thread([handle = m_handle, bytes = std::move(bytes), outcome] {
            const int r = hid_write(handle->handle, bytes.data(), bytes.size());
            std::lock_guard<std::mutex> lock(outcome->mutex);
            outcome->result = r;
            outcome->finished = true;
            outcome->done.notify_all();
        }).detach();

        m_shortWrite.clear();
        std::unique_lock<std::mutex> lock(outcome->mutex);
        if (!outcome->done.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)),
                                    [&] { return outcome->finished; })) {
            return 0;
        }
        if (outcome->result < 0) return -1;
        if (outcome->result < len) {
            // The node took part of the report only; what reached the device is not a request.
            m_shortWrite =
                QStringLiteral("short write: %1 of %2 bytes").arg(outcome->result).arg(len);
            return -1;
        }
        return outcome->result;
    }

    int read(quint8* data, int len, int timeoutMs) override {
        if (len <= 0) return -1;
        if (m_lengths.numbered) {
            const int r =
                hid_read_timeout(m_handle->handle, data, static_cast<size_t>(len), timeoutMs);
            return r < 0 ? -1 : r;
        }
        // Unnumbered reports arrive without their ID byte; the transport's layout has it.
        const int r =
            hid_read_timeout(m_handle->handle, data + 1, static_cast<size_t>(len - 1), timeoutMs);
        if (r <= 0) return r < 0 ? -1 : 0;
        data[0] = 0x00;
        return r + 1;
    }

    // hidapi keeps the text of the handle's last failure; a write failed on its own thread,
    // which has finished by the time its -1 comes back. "Success" is hidapi's way of saying
    // that it recorded no failure.
    QString lastError() const override {
        if (!m_shortWrite.isEmpty()) return m_shortWrite;
        const QString text = fromWide(hid_error(m_handle->handle));
        return text == QLatin1String("Success") ? QString() : text;
    }

    int inputReportLength() const override { return m_lengths.input; }
    int outputReportLength() const override { return m_lengths.output; }

private:
    std::shared_ptr<HandleOwner> m_handle;
    ReportLengths m_lengths;
    QString m_shortWrite;  // why the last write failed when hidapi itself saw no error
};

}  // namespace

HidapiBackend::HidapiBackend(const LinkTimeouts& timeouts) {
    setTimeouts(timeouts);
    std::lock_guard<std::mutex> lock(g_initMutex);
    ++g_initCount;
}

HidapiBackend::~HidapiBackend() {
    std::lock_guard<std::mutex> lock(g_initMutex);
    if (--g_initCount == 0 && g_initialised) {
        hid_exit();
        g_initialised = false;
    }
}

std::vector<HidDeviceInfo> HidapiBackend::enumerate() {
    std::vector<HidDeviceInfo> devices;
    m_enumeratedPaths.clear();
    initialiseHidapi();
    hid_device_info* list = hid_enumerate(0, 0);
    for (const hid_device_info* d = list; d != nullptr; d = d->next) {
        HidDeviceInfo info;
        info.path = QString::fromLocal8Bit(d->path);
        info.vendorId = d->vendor_id;
        info.productId = d->product_id;
        info.release = d->release_number;
        info.manufacturer = fromWide(d->manufacturer_string);
        info.product = fromWide(d->product_string);
        info.serialNumber = fromWide(d->serial_number);
        m_enumeratedPaths.insert(info.path);
        devices.push_back(std::move(info));
    }
    hid_free_enumeration(list);
    return devices;
}

OpenFailure HidapiBackend::failureOf(int errnoValue) {
    switch (errnoValue) {
        case EACCES:
        case EPERM:
            return OpenFailure::Denied;
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return OpenFailure::Gone;
        default:
            return OpenFailure::Refused;
    }
}

OpenFailure HidapiBackend::probeOpen(const QString& path, QString* reason) {
    const QByteArray local = path.toLocal8Bit();
    const int fd = ::open(local.constData(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        if (reason) reason->clear();
        return OpenFailure::Refused;
    }
    const int savedErrno = errno;
    if (reason) *reason = QString::fromLocal8Bit(std::strerror(savedErrno));
    return failureOf(savedErrno);
}

std::unique_ptr<HidDevice> HidapiBackend::open(const HidDeviceInfo& info, QString* error) {
    return tryOpen(info, error, nullptr);
}

std::unique_ptr<HidDevice> HidapiBackend::tryOpen(const HidDeviceInfo& info, QString* error,
                                                  OpenFailure* failure) {
    if (failure) *failure = OpenFailure::Refused;
    if (!m_enumeratedPaths.contains(info.path)) {
        if (error)
            *error = QStringLiteral("%1 was not listed by the last enumeration").arg(info.path);
        return nullptr;
    }
    initialiseHidapi();
    const QByteArray path = info.path.toLocal8Bit();
    errno = 0;
    hid_device* handle = hid_open_path(path.constData());
    if (handle == nullptr) {
        // hidapi formats its message after the failed open, so errno may no longer be the
        // open's: the node is asked again, which tells no access, a removal and the rest apart.
        QString reason;
        const OpenFailure kind = probeOpen(info.path, &reason);
        if (failure) *failure = kind;
        if (error) {
            const wchar_t* text = hid_error(nullptr);
            *error = text ? QString::fromWCharArray(text) : reason;
        }
        return nullptr;
    }
    return std::make_unique<HidapiDevice>(handle, hidrawReportLengths(info.path));
}

}  // namespace zarvo
