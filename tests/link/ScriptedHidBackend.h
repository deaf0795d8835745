#pragma once

#include "link/Frame.h"
#include "link/HidBackend.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace zarvo {
class Clock;
}

namespace zarvo::test {

// A HidBackend that plays what a test scripts, on the test's clock: the devices listed, an
// open refused with an error, the report lengths announced, the reply reports and when they
// arrive, writes that hang or devices that go away. Every opened device can be read and
// written, whatever it is; the link is expected to open only the host.
//
// Reads wait on the clock as a device does: a reply due within the timeout is returned at the
// moment it falls due, otherwise the whole timeout passes and the read returns 0. With no
// reply queued the device is silent.
class ScriptedHidBackend : public HidBackend {
public:
    explicit ScriptedHidBackend(Clock& clock);
    ~ScriptedHidBackend() override;
    ScriptedHidBackend(const ScriptedHidBackend&) = delete;
    ScriptedHidBackend& operator=(const ScriptedHidBackend&) = delete;

    std::vector<HidDeviceInfo> enumerate() override;
    // Opens any listed path unless opening is refused; records the path.
    std::unique_ptr<HidDevice> open(const HidDeviceInfo& info, QString* error) override;
    // open(), telling a vanished node (see vanishBeforeOpen) from a refusal.
    std::unique_ptr<HidDevice> tryOpen(const HidDeviceInfo& info, QString* error,
                                       OpenFailure* failure) override;

    // Lists a device, at the end or at position.
    void plug(const HidDeviceInfo& info, int position = -1);
    // The device leaves the list; every device opened on it fails each read and write (-1)
    // for good, even once it is plugged in again.
    void unplug(const QString& path);
    // The device on path disappears right after accepting `writes` more reports.
    void unplugAfterWrites(const QString& path, int writes);
    // What an opened device's lastError() says after a failed read or write; empty: nothing.
    void setFailureText(const QString& text);

    // Non-empty: every open fails with this error text, for the reason kind (no access unless
    // told otherwise).
    void refuseOpen(const QString& error, OpenFailure kind = OpenFailure::Denied);
    // The device stays listed but its node is gone: opening it fails as gone.
    void vanishBeforeOpen(const QString& path);
    // Report lengths opened devices announce, ID byte included (65 / 65 at first).
    void setReportLengths(int input, int output);
    // Writes do not complete within their time limit: the clock passes the limit, the write
    // returns 0 and nothing is recorded.
    void setSlowWrites(bool on);
    // Writes take only the first `bytes` bytes of a report and return that count (0: off).
    void setShortWrites(int bytes);

    // A report the device sends delayMs from now, whatever was asked; replies come in order.
    void queueReply(const Report& report, int delayMs = 0);
    int pendingReplyCount() const;

    // Every report written, in order, as written (report ID first, zero-padded to 65 bytes).
    const std::vector<Report>& written() const;
    // The paths opened, in order.
    QStringList opened() const;

    struct Script;

private:
    std::shared_ptr<Script> m_script;
};

}  // namespace zarvo::test
