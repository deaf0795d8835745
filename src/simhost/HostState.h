#pragma once

#include "link/Frame.h"
#include "link/HidBackend.h"
#include "protocol/SearchReply.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <optional>
#include <vector>

namespace zarvo {

// Ways to spoil one reply frame on its way to the PC.
enum class ReplyFault {
    BadChecksum,     // checksum byte off by one
    WrongReportId,   // byte 0 = 0x01
    WrongDirection,  // byte 3 = 0x01, checksum recomputed
    LengthTooLarge,  // length byte 59
};

struct ArmedReplyFault {
    ReplyFault kind;
    int remaining;  // replies still to pass; applied when it reaches 1 at delivery
};

// What the simulated host is, as its state file keeps it: the device as the PC sees it, the
// armed faults and the host's own state. Traffic in flight is not part of it.
struct HostState {
    static constexpr int kDefaultLearnWaitMs = 4500;
    static constexpr int kDefaultSearchDelayMs = 2000;
    static constexpr int kDefaultReplyDelayMs = 2;

    // Presence and the device as the PC sees it.
    bool plugged = true;
    std::vector<HidDeviceInfo> extras;
    int hostIndex = 0;
    // The USB serial string the device reports; unset: the default of its place among the
    // simulated hosts (EmulatedHost::defaultUsbSerial). Empty: it reports none.
    std::optional<QString> usbSerial;
    QString voiceFolder;  // the voices of the configuration last downloaded
    int inputLength = kReportSize;
    int outputLength = kReportSize;
    bool openRefused = false;

    // Faults.
    bool silent = false;
    std::vector<ArmedReplyFault> replyFaults;
    int otherFirst = 0;
    int unplugAfter = 0;
    bool slowWrite = false;
    bool wrongAck = false;

    // Host state.
    QByteArray image;
    QByteArray firmware;
    QString version = QStringLiteral("V1.0");
    QByteArray serial = QByteArray(3, '\0');
    RadioChannel channel;
    QByteArray clockBytes = QByteArray(3, '\0');
    std::deque<QByteArray> presses;
    int learnWaitMs = kDefaultLearnWaitMs;
    int searchDelayMs = kDefaultSearchDelayMs;
    int replyDelayMs = kDefaultReplyDelayMs;
};

}  // namespace zarvo
