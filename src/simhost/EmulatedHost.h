#pragma once

#include "link/Frame.h"
#include "link/HidBackend.h"
#include "protocol/ChunkFrame.h"
#include "protocol/SearchReply.h"
#include "simhost/HostState.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

namespace zarvo {

class Clock;
struct HostEngine;

// A software model of the host (0x0483:0x1234) behind the HidBackend interface.
//
// It answers the command codes of the host with the frames the host sends, on the injected
// Clock: a read with timeout T returns a reply that falls due within T, sleeping the clock up
// to that moment, and otherwise sleeps T and returns 0. On a VirtualClock nothing waits for
// real. Requests that are not well-formed frames are ignored, as the host ignores line noise.
//
// Host state: the table image (the parameter block is its first 32 bytes), the version text,
// the serial bytes, the radio channel, the last firmware received, the host clock, and the
// caller key presses waiting to be reported to a learn request.
//
// Faults can be armed so that every failure path of the PC side can be reached: silence,
// spoiled replies, a reply of another command first, unplugging after N frames, slow writes,
// a refused acknowledgement, a refused open, oversize reports and other HID devices beside it.
//
// This class is the facade with its devices; the wire is handled by HostEngine, the faults are
// the table of FaultKinds, and the state's JSON and description are in HostStateFile, so that
// separate runs of the CLI can share one host.
class EmulatedHost : public HidBackend {
public:
    explicit EmulatedHost(Clock& clock);
    ~EmulatedHost() override;
    EmulatedHost(const EmulatedHost&) = delete;
    EmulatedHost& operator=(const EmulatedHost&) = delete;

    // How long a learn request waits for a press: long enough for a person to press a caller
    // on the panel, short enough that the reply comes within the PC's 5000 ms read.
    static constexpr int kDefaultLearnWaitMs = HostState::kDefaultLearnWaitMs;
    // The default of earlier versions, which every state file they wrote holds; read as today's.
    static constexpr int kOldDefaultLearnWaitMs = 3000;
    static constexpr int kDefaultSearchDelayMs = HostState::kDefaultSearchDelayMs;
    static constexpr int kDefaultReplyDelayMs = HostState::kDefaultReplyDelayMs;
    static constexpr int kPieceSize = ChunkFrame::kPieceSize;

    // -- HidBackend ----------------------------------------------------------------------
    // The host (when plugged) and the extra devices, the host at hostIndex().
    std::vector<HidDeviceInfo> enumerate() override;
    // Opens the host; every other path, an unplugged host or a refused open fail.
    std::unique_ptr<HidDevice> open(const HidDeviceInfo& info, QString* error) override;
    // A refused open (the open-refused fault) is the one of a node without access; a path
    // that is not the plugged host's is gone.
    std::unique_ptr<HidDevice> tryOpen(const HidDeviceInfo& info, QString* error,
                                       OpenFailure* failure) override;

    // The first simulated host as enumeration lists it (node "emulated:zarvo-host", serial
    // "SIM00001").
    static HidDeviceInfo hostInfo();
    // This host as enumeration lists it: the node and default serial of its place, the serial
    // its state sets.
    HidDeviceInfo deviceInfo() const;
    // Where this host stands among several simulated hosts (from 0): the n-th has the node
    // "emulated:zarvo-host-N" and the serial "SIM0000N" (N from 2), the first the ones above.
    void setPlace(int place) { m_place = place; }
    int place() const { return m_place; }
    static QString defaultUsbSerial(int place);
    // The USB serial string the device reports: empty for none; unset, the default of its
    // place.
    void setUsbSerial(std::optional<QString> serial);
    // The n-th made-up foreign device (keyboards, mice...; n from 0).
    static HidDeviceInfo foreignDevice(int n);
    // A device of the host's vendor with another product ID (0x0483:0x5750).
    static HidDeviceInfo otherProductOfVendor();

    // -- Presence ------------------------------------------------------------------------
    // Unplugging drops pending replies and half-received transfers; devices opened before
    // it fail every read and write (-1) for good, and enumeration no longer lists the host.
    void plug();
    void unplug();
    bool isPlugged() const;
    // Devices listed beside the host; the host goes at position hostIndex (clamped).
    void setExtraDevices(std::vector<HidDeviceInfo> devices, int hostIndex = 0);
    std::vector<HidDeviceInfo> extraDevices() const;
    int hostIndex() const;
    // Report lengths the opened device announces, ID byte included (65 / 65).
    void setReportLengths(int input, int output);
    int inputReportLength() const;
    int outputReportLength() const;
    // Open fails as it does without the udev rule ("Permission denied").
    void setOpenRefused(bool refused);
    bool openRefused() const;

    // -- Faults --------------------------------------------------------------------------
    // No replies of the host's own (requests still change its state; queued raw replies are
    // still delivered).
    void armSilent(bool on = true);
    // The nth reply delivered from now on (1 = the next one) is spoiled this way.
    void armReplyFault(ReplyFault fault, int nth = 1);
    void armBadChecksum(int nth = 1) { armReplyFault(ReplyFault::BadChecksum, nth); }
    // Before each of the next `times` answers, a valid reply of another command is sent.
    void armOtherCommandFirst(int times = 1);
    // The host disappears right after accepting `frames` more reports (0 or less: disarm).
    void armUnplugAfterFrames(int frames);
    // Writes do not complete within their time limit (the write returns 0, nothing arrives).
    void armSlowWrite(bool on = true);
    // The acknowledgement of a download or firmware transfer carries the refusal byte 0x01
    // (00 55 AA 02 C1 01 01 3A): a valid frame, but not the acknowledgement.
    void armWrongAck(bool on = true);
    // Disarms all of the above, lets the host be opened again and restores 65-byte reports.
    // The extra devices stay: they are not the host's fault.
    void clearFaults();
    // Arms a fault from its CLI spelling, one of faultKinds() (FaultKinds.h). False and
    // *error set for anything else.
    bool armFault(const QString& spec, QString* error = nullptr);
    // The armed faults in that spelling, for the description and the state file.
    QStringList armedFaults() const;

    // -- Host state ----------------------------------------------------------------------
    QByteArray tableImage() const;  // empty: the host holds no table
    void setTableImage(const QByteArray& image);
    QByteArray firmware() const;  // the last complete firmware transfer
    QString version() const;      // "V1.0"
    void setVersion(const QString& text);
    QByteArray serial() const;  // three bytes
    void setSerial(const QByteArray& bytes);
    RadioChannel channel() const;
    void setChannel(const RadioChannel& channel);
    // Hour, minute, second of the host's clock: set by each table download; used in the
    // parameter block that the host sends when it holds no table.
    QByteArray hostClock() const;
    // The folder holding the voice files (VAVOR_xx/NNN.mp3) of the configuration last
    // downloaded to this host; empty until a download. The wire carries no name, so the PC
    // side tells the host after a download succeeds.
    QString voiceFolder() const;
    void setVoiceFolder(const QString& folder);

    // A caller key press (three-byte feature code) waiting to be reported to a learn request.
    void queueKeyPress(const QByteArray& featureCode);
    // The same from six hex digits; false for anything else.
    bool queueKeyPress(const QString& hexDigits);
    QList<QByteArray> pendingKeyPresses() const;
    // Whether a learn request waits for a key press now.
    bool learnWaiting() const;
    // How long the learn request that waits has left before it answers 00 00 00; -1 when none
    // waits.
    qint64 learnWaitLeftMs() const;
    // How long until the next reply falls due (0: one is ready); -1 when none is pending.
    qint64 msUntilNextReply() const;

    // How long a learn request waits for a press before answering 00 00 00.
    void setLearnWaitMs(int ms);
    int learnWaitMs() const;
    // How long the frequency search takes to answer.
    void setSearchDelayMs(int ms);
    int searchDelayMs() const;
    // How long the host takes to answer a plain request (and between upload frames).
    void setReplyDelayMs(int ms);
    int replyDelayMs() const;

    // -- Observation ---------------------------------------------------------------------
    // Every report the host accepted from the PC, in order (65 bytes, report ID first).
    std::vector<Report> written() const;
    void clearWritten();
    // Queues a reply frame to be read delayMs from now, whatever was asked.
    void queueRawReply(const Report& report, int delayMs = 0);
    int pendingReplyCount() const;

    // -- The whole state ---------------------------------------------------------------
    // Where a front keeps the state when it is given no file: the program folder's
    // "simulated-host.json", so that separate runs see the same host.
    static QString defaultStatePath(const QString& programFolder);
    // What the state file keeps (HostStateFile).
    HostState state() const;

    // -- Threads -------------------------------------------------------------------------
    // Every member above takes the host's lock for its own duration, so the window's thread
    // (the panel, the presence display) and the worker running a job can both use the host.
    // A read waits for its reply without it. Held, the lock keeps the host as it is across
    // several calls (a whole read-modify-write of the state file); it is recursive.
    std::unique_lock<std::recursive_mutex> hold() const;
    // Takes `next` as the host's state; when it unplugs the host, replies pending and
    // half-received transfers go and devices opened before fail.
    void setState(HostState next);

private:
    std::shared_ptr<HostEngine> d;
    int m_place = 0;
};

}  // namespace zarvo
