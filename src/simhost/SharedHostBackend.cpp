/*
 * Puts every transfer with the simulated host inside SharedHostFile::update, which runs the given
 * lambda between reading the state file and writing it back. The backend's tryOpen wraps the
 * device the host opened in a SharedDevice, whose write and read then take the same path. Both
 * classes hold plain references to the file and the clock, so these must outlive the backend and
 * every device it opened.
 */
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
        // update runs the lambda even when the file cannot be read or written, so the result is
        // the inner device's own.
        m_file.update([&](EmulatedHost&) { result = m_inner->write(data, len, timeoutMs); });
        return result;
    }

    // Each look is one read-modify-write; the waits between looks hold no lock, so another
    // process can change the state (queue a press) while this one waits for a reply.
    int read(quint8* data, int len, int timeoutMs) override {
        const qint64 deadline = m_clock.nowMs() + std::max(timeoutMs, 0);
        for (;;) {
            int result = 0;
            qint64 due = -1;
            m_file.update([&](EmulatedHost& host) {
                // A zero timeout keeps the inner read from waiting while the lock is held.
                result = m_inner->read(data, len, 0);
                if (result == 0) due = host.msUntilNextReply();
            });
            const qint64 left = deadline - m_clock.nowMs();
            // Tested after the look, so even a zero or negative timeout gets one.
            if (result != 0 || left <= 0) return result;
            // With 200 ms left and a reply due in 12, the wait goes from 50 to 12; a reply due now
            // still sleeps 1 ms, which prevents a busy loop.
            qint64 wait = std::min<qint64>(left, SharedHostBackend::kSliceMs);
            if (due >= 0) wait = std::min(wait, due);
            m_clock.sleepMs(static_cast<int>(std::max<qint64>(wait, 1)));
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
    return tryOpen(info, error, nullptr);
}

std::unique_ptr<HidDevice> SharedHostBackend::tryOpen(const HidDeviceInfo& info, QString* error,
                                                      OpenFailure* failure) {
    std::unique_ptr<HidDevice> device;
    m_file.update([&](EmulatedHost& host) { device = host.tryOpen(info, error, failure); });
    if (!device) return nullptr;
    return std::make_unique<SharedDevice>(std::move(device), m_file, m_clock);
}

}  // namespace zarvo
