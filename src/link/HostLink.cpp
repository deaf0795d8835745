/*
 * Keeps the connection to one chosen host and moves single reports over it. FindHost lists the
 * devices, settles the choice and opens the host; ReadReport and WriteReport call it when
 * m_connected is 0, so a dropped link is sought again on the next transfer. A request is laid out
 * by setRequest, sent by WriteReport, and its answer lands in ReplyReport through ReadReport or
 * pollReport. A failed transfer closes the device and sets m_connected to 0.
 */
#include "link/HostLink.h"

#include "common/Clock.h"
#include "common/DataFiles.h"
#include "common/LogSink.h"
#include "common/PrintableText.h"
#include "common/Prompter.h"
#include "link/OpenFailureText.h"

#include <QCoreApplication>

#include <algorithm>

namespace zarvo {

namespace {

QString hex4(quint16 value) {
    // Zero-padded to four digits, so 0x483 becomes 0X0483, the form FindHost compares with.
    return QStringLiteral("0X%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

HostLink::HostLink(HidBackend& backend, LogSink& log, Clock& clock, Prompter& prompter)
    : m_backend(backend), m_log(log), m_clock(clock), m_prompter(prompter) {}

HostLink::~HostLink() = default;

int HostLink::FindHost() {
    std::vector<HidDeviceInfo> devices = m_backend.enumerate();
    // A device's own strings go to the log, the terminal, the support log and the backups'
    // names: made printable and cut to a string descriptor's length once, here.
    for (HidDeviceInfo& d : devices) {
        // The choice below compares m_chosen with these cleaned serials, not with the raw strings.
        d.manufacturer = printableText(d.manufacturer);
        d.product = printableText(d.product);
        d.serialNumber = printableText(d.serialNumber);
    }
    m_examined = devices;
    m_hosts.clear();
    for (const HidDeviceInfo& d : devices)
        if (isHost(d)) m_hosts.push_back(d);
    // Several hosts: only the one chosen is opened, and none while the choice is open.
    m_choice = chooseHost(m_hosts, m_chosen);
    // An empty target means that no device is to be opened, though the loop below still logs the
    // list.
    const QString target = m_choice.outcome == HostChoice::Outcome::Chosen
                               ? m_hosts[static_cast<std::size_t>(m_choice.index)].path
                               : QString();
    // Needed before the loop, which closes the old device only on reaching the target; with no
    // target it would stay open.
    if (m_device && (target.isEmpty() || !m_openHost || m_openHost->path != target)) CloseHost();

    // A host that could not be opened is reported once per plug-in: forget it when it is gone.
    if (!m_openFailureNode.isEmpty() &&
        std::none_of(devices.begin(), devices.end(),
                     [&](const HidDeviceInfo& d) { return d.path == m_openFailureNode; })) {
        // Forgetting the node lets the same path prompt again after it is plugged back in.
        m_openFailureNode.clear();
    }

    for (const HidDeviceInfo& info : devices) {
        m_log.append(info.manufacturer);
        m_log.append(info.product);
        m_connected = 0;
        const QString vendorText = hex4(info.vendorId);
        const QString productText = hex4(info.productId);
        m_log.append(vendorText);
        m_log.append(productText);
        m_log.append(QString::number(info.release));
        if (vendorText != QLatin1String("0X0483") || productText != QLatin1String("0X1234") ||
            info.path != target) {
            continue;
        }

        // Even a host already open on this path is closed and opened afresh.
        CloseHost();
        QString error;
        OpenFailure failure = OpenFailure::Refused;
        std::unique_ptr<HidDevice> device = m_backend.tryOpen(info, &error, &failure);
        if (!device && failure == OpenFailure::Gone) {
            // Unplugged while the list was read: no udev rule is missing, the host is absent.
            if (!error.isEmpty()) m_log.append(error);
            continue;
        }
        if (!device) {
            // Repeated searches meet the same failure, so the prompt is shown only when the
            // failing node differs from the remembered one. A successful open also clears that
            // memory.
            if (m_openFailureNode != info.path) {
                m_openFailureNode = info.path;
                QString rule = m_udevRule;
                // A missing udev rule explains only a denied open, so the rule is looked up for
                // that case alone, and only when none was set.
                if (rule.isEmpty() && failure == OpenFailure::Denied)
                    rule = findUdevRule(
                        DataLayout::forExecutable(QCoreApplication::applicationDirPath()));
                m_prompter.show(openFailureText(info.path, failure, error, rule), kAppTitle,
                                MsgIcon::None, MsgButtons::Ok);
            }
            return m_connected;
        }

        const int in = device->inputReportLength();
        const int out = device->outputReportLength();
        // The lower bound matters too: WriteReport and ReadReport take a result of 0 as a timeout,
        // so a length of 0 could not be told from one.
        if (in < 1 || in > kReportSize || out < 1 || out > kReportSize) {
            // Both report buffers hold 65 bytes; a longer report would overrun them.
            m_log.append(
                QCoreApplication::translate("HostLink",
                                            "设备 %1 的报告长度（输入 %2 字节，输出 %3 字节）"
                                            "超出 65 字节的报告缓冲区，不予连接")
                    .arg(info.path)
                    .arg(in)
                    .arg(out));
            continue;
        }

        m_device = std::move(device);
        m_openHost = info;
        m_serialNumber = info.serialNumber;
        InputReportLength = in;
        OutputReportLength = out;
        m_openFailureNode.clear();
        m_connected = 1;
        return m_connected;
    }

    if (!devices.empty())
        m_log.append(QCoreApplication::translate("HostLink", "列举HID设备完毕！\r\n"));
    return m_connected;
}

bool HostLink::isHost(const HidDeviceInfo& info) {
    return info.vendorId == kVendorId && info.productId == kProductId;
}

std::vector<HidDeviceInfo> HostLink::attachedHosts() {
    std::vector<HidDeviceInfo> hosts;
    for (HidDeviceInfo& d : m_backend.enumerate()) {
        if (!isHost(d)) continue;
        d.manufacturer = printableText(d.manufacturer);
        d.product = printableText(d.product);
        d.serialNumber = printableText(d.serialNumber);
        hosts.push_back(std::move(d));
    }
    return hosts;
}

int HostLink::ReadReport() {
    if (m_connected == 0) m_connected = FindHost();
    if (m_connected != 1) return m_connected;
    // CloseHost leaves m_connected untouched, so the flag can still be 1 with no device; this
    // brings the two back in step.
    if (!m_device) {
        m_connected = 0;
        return 0;
    }

    // Cleared before the read so that after a timeout or error no earlier reply remains; zeros
    // fail the header test of IsValidReply.
    ReplyReport.fill(0);

    Report buffer{};
    const int result =
        m_device->read(buffer.data(), InputReportLength, m_backend.timeouts().readMs);

    if (result > 0) {
        std::copy_n(buffer.begin(), std::min(result, kReportSize), ReplyReport.begin());
    } else if (result == 0) {
        // A timeout drops the connection as well, so the next transfer starts with a new search.
        CloseHost();
        m_log.append(QCoreApplication::translate("HostLink", "从设备读取数据超时，无法读取"));
        m_connected = 0;
    } else {
        m_log.append(QCoreApplication::translate("HostLink", "其他错误"));
        // Must precede CloseHost, since the reason is held by the device object.
        logDeviceError();
        CloseHost();
        m_connected = 0;
    }

    if (m_connected != 0) {
        m_log.append(QCoreApplication::translate("HostLink", "读:") +
                     hexBytes(ReplyReport.data(), InputReportLength));
    }
    return m_connected;
}

int HostLink::WriteReport() {
    // The search does not touch RequestReport, so a request prepared while disconnected is still
    // the one sent.
    if (m_connected == 0) m_connected = FindHost();
    if (m_connected != 1) return m_connected;

    RequestReport[0] = 0x00;
    if (!m_device) {
        m_connected = 0;
        return 0;
    }

    // An answer to an earlier request must not pass for the answer to this one.
    ReplyReport.fill(0);
    // Taken before the write, so the time spent writing counts as part of the interval since it.
    m_lastWriteUs = m_clock.nowUs();
    const int result =
        m_device->write(RequestReport.data(), OutputReportLength, m_backend.timeouts().writeMs);
    if (result == 0) {
        CloseHost();
        m_log.append(QCoreApplication::translate("HostLink", "向设备写数据超时，无法写入"));
        m_connected = 0;
    } else if (result < OutputReportLength) {
        // A report cut short is not the request: the host would get a truncated frame.
        m_log.append(QCoreApplication::translate("HostLink", "其他错误"));
        logDeviceError();
        CloseHost();
        m_connected = 0;
    }

    // Logged after a failed write too, unlike ReadReport, which logs the bytes only on success.
    m_log.append(QCoreApplication::translate("HostLink", "写:") +
                 hexBytes(RequestReport.data(), OutputReportLength));
    return m_connected;
}

// The payload 01 C5 00 39 gives the report 00 55 AA 01 C5 00 39, followed by zeros up to 65 bytes.
void HostLink::setRequest(const QByteArray& payload) {
    RequestReport.fill(0);
    RequestReport[1] = 0x55;
    RequestReport[2] = 0xAA;
    // At most 62 payload bytes fit behind the report ID and the two header bytes; the rest is cut
    // off.
    const qsizetype n = std::min<qsizetype>(payload.size(), kReportSize - 3);
    std::copy_n(payload.begin(), n, RequestReport.begin() + 3);
}

void HostLink::logDeviceError() {
    if (!m_device) return;
    const QString reason = m_device->lastError();
    if (!reason.isEmpty()) m_log.append(reason);
}

// Drops the device only. m_connected, m_openHost and m_serialNumber keep their values, so a
// transfer that fails sets m_connected to 0 itself.
void HostLink::CloseHost() {
    m_device.reset();
}

// Takes a report if one is already waiting. Unlike ReadReport it does not search for a host, and
// finding nothing is normal here, so the device stays open.
bool HostLink::pollReport() {
    if (!m_device) return false;
    Report buffer{};
    const int result = m_device->read(buffer.data(), InputReportLength, 0);
    if (result < 0) {
        // The host is gone; the search keeps polling and ends on its own time limit.
        CloseHost();
        m_connected = 0;
        return false;
    }
    if (result == 0) return false;
    // Cleared only once a report has arrived, so an empty poll leaves the previous reply in place.
    ReplyReport.fill(0);
    std::copy_n(buffer.begin(), std::min(result, kReportSize), ReplyReport.begin());
    return true;
}

}  // namespace zarvo
