#pragma once

#include "link/Frame.h"
#include "link/HidBackend.h"
#include "link/HostChoice.h"

#include <QString>

#include <atomic>
#include <memory>
#include <optional>

namespace zarvo {

class Clock;
class LogSink;
class Prompter;

// The HID transport: finds the host (0x0483:0x1234), keeps it open, moves single reports and
// logs every report and every device examined. Owns the two report buffers.
class HostLink {
public:
    HostLink(HidBackend& backend, LogSink& log, Clock& clock, Prompter& prompter);
    ~HostLink();

    static constexpr quint16 kVendorId = 0x0483;
    static constexpr quint16 kProductId = 0x1234;
    // The default time limits; the backend's timeouts() are the ones in force.
    static constexpr int kReadTimeoutMs = LinkTimeouts::kDefaultReadMs;
    static constexpr int kWriteTimeoutMs = LinkTimeouts::kDefaultWriteMs;

    // Zeroes RequestReport and puts the start mark 55 AA and the payload (direction, command,
    // N, data, checksum; at most 62 bytes) from byte 3 on.
    void setRequest(const QByteArray& payload);

    // Logs five lines per device examined; opens only the matching host: the one chosen
    // (chooseDevice), or the only one attached. With several attached and none chosen, or a
    // chosen one that is not attached, it opens none (lastChoice says why) and logs every
    // device. A host that cannot
    // be opened is told once per plug-in; one whose reports exceed 65 bytes is not taken; one
    // whose node went away since the enumeration is passed over with the backend's reason.
    int FindHost();
    // Into ReplyReport; 1 when a report was read. Waits up to the backend's read timeout
    // (5000 ms) in one wait of the device: the link runs on a thread of its own in the window,
    // so nothing else needs to run meanwhile.
    int ReadReport();
    // RequestReport, OutputReportLength bytes; 1 when all of them were written within the
    // backend's write timeout (30 ms). A write that takes only part of the report fails.
    int WriteReport();
    // When the last report went to the device (Clock::nowUs, taken just before the write);
    // -1 before any. Frames are paced from this moment, not from when the log line is done.
    qint64 lastWriteUs() const { return m_lastWriteUs; }
    void CloseHost();

    int HostConnected() const { return m_connected.load(); }
    // The window's removal handling clears the flag without closing anything; it may do so
    // while a job on the link's thread runs, which then finds the host again on its next report.
    void setHostConnected(int value) { m_connected.store(value); }
    bool readHandleOpen() const { return m_device != nullptr; }
    // The devices the last search examined, in the order listed, their strings made printable.
    const std::vector<HidDeviceInfo>& examinedDevices() const { return m_examined; }
    // What enumeration said of the host that is open now; empty while none is.
    std::optional<HidDeviceInfo> openHost() const {
        return m_device ? m_openHost : std::optional<HidDeviceInfo>();
    }
    // The USB serial string of the host last opened, as enumeration gave it; empty when it has
    // none.
    QString hostSerialNumber() const { return m_serialNumber; }

    // The host the commands go to: its serial string or node (HostChoice); empty: none
    // chosen, so a lone host is taken and several are refused. The next search follows it.
    void chooseDevice(const QString& name) { m_chosen = name; }
    const QString& chosenDevice() const { return m_chosen; }
    // The hosts among the devices attached now, listed afresh without logging, their strings
    // made printable.
    std::vector<HidDeviceInfo> attachedHosts();
    // The hosts the last search found, and which of them it took.
    const std::vector<HidDeviceInfo>& lastHosts() const { return m_hosts; }
    const HostChoice& lastChoice() const { return m_choice; }
    static bool isHost(const HidDeviceInfo& info);

    // The frequency search polls: copies a report into ReplyReport if one is waiting right
    // now, without blocking and without logging. True when one was copied.
    bool pollReport();

    // Set when the matching host could not be opened; cleared once it is opened or gone.
    // Lets the window say "无法打开通信端口" once per plug-in, not every second.
    QString lastOpenFailureNode() const { return m_openFailureNode; }
    // The udev rule the message about no access names: by default the one shipped with the
    // program (common/DataFiles), found when the message is shown.
    void setUdevRule(const QString& path) { m_udevRule = path; }

    Report RequestReport{};
    Report ReplyReport{};
    int InputReportLength = kReportSize;
    int OutputReportLength = kReportSize;

    LogSink& log() { return m_log; }
    Clock& clock() { return m_clock; }
    Prompter& prompter() { return m_prompter; }

private:
    // The device's own reason for the failed read or write, on a line of its own.
    void logDeviceError();

    HidBackend& m_backend;
    LogSink& m_log;
    Clock& m_clock;
    Prompter& m_prompter;
    std::unique_ptr<HidDevice> m_device;
    std::atomic<int> m_connected{0};
    qint64 m_lastWriteUs = -1;
    QString m_openFailureNode;
    QString m_udevRule;
    std::optional<HidDeviceInfo> m_openHost;
    std::vector<HidDeviceInfo> m_examined;
    QString m_serialNumber;
    QString m_chosen;
    std::vector<HidDeviceInfo> m_hosts;
    HostChoice m_choice;
};

}  // namespace zarvo
