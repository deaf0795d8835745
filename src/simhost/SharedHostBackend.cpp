#include "simhost/SharedHostBackend.h"

#include "common/Clock.h"
#include "simhost/EmulatedHost.h"
#include "simhost/SharedHostFile.h"

#include <algorithm>

namespace zarvo {

namespace {

class SharedDevice : public HidDevice {
public:
    SharedDevice(std::unique_ptr<HidDevice> inner, SharedHostFile& file, Clock& clock)
        : m_inner(std::move(inner)), m_file(file), m_clock(clock) {}

    int write(const quint8* data, int len, int timeoutMs) override {
        int result = -1;
        m_file.update([&](EmulatedHost&) { result = m_inner->write(data, len, timeoutMs); });
        return result;
    }

    int read(quint8* data, int len, int timeoutMs) override {
        const qint64 deadline = m_clock.nowMs() + std::max(timeoutMs, 0);
        for (;;) {
            const int slice = static_cast<int>(
                std::clamp<qint64>(deadline - m_clock.nowMs(), 0, SharedHostBackend::kSliceMs));
            int result = 0;
            m_file.update([&](EmulatedHost&) { result = m_inner->read(data, len, slice); });
            if (result != 0 || m_clock.nowMs() >= deadline) return result;
        }
    }

    QString lastError() const override { return m_inner->lastError(); }
    int inputReportLength() const override { return m_inner->inputReportLength(); }
    int outputReportLength() const override { return m_inner->outputReportLength(); }

private:
    std::unique_ptr<HidDevice> m_inner;
    SharedHostFile& m_file;
    Clock& m_clock;
};

}  // namespace

SharedHostBackend::SharedHostBackend(EmulatedHost& host, SharedHostFile& file, Clock& clock)
    : m_file(file), m_clock(clock) {
    setTimeouts(host.timeouts());
}

std::vector<HidDeviceInfo> SharedHostBackend::enumerate() {
    std::vector<HidDeviceInfo> list;
    m_file.update([&](EmulatedHost& host) { list = host.enumerate(); });
    return list;
}

std::unique_ptr<HidDevice> SharedHostBackend::open(const HidDeviceInfo& info, QString* error) {
    std::unique_ptr<HidDevice> device;
    m_file.update([&](EmulatedHost& host) { device = host.open(info, error); });
    if (!device) return nullptr;
    return std::make_unique<SharedDevice>(std::move(device), m_file, m_clock);
}

}  // namespace zarvo
