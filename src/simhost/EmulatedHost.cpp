#include "simhost/EmulatedHost.h"

#include "common/Clock.h"
#include "common/SystemParameters.h"
#include "protocol/ParameterBlock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>
#include <cctype>
#include <deque>
#include <optional>

namespace zarvo {

namespace {

constexpr int kOversizeReportLength = 129;

QByteArray defaultSerial() {
    return QByteArray(3, '\0');
}

// A reply waiting inside the host. A learn reply is decided only when it is read: a key
// press that comes in while the PC waits is reported at once.
struct PendingReply {
    qint64 due = 0;
    Report report{};
    bool learn = false;
};

struct ArmedReplyFault {
    ReplyFault kind;
    int remaining;  // replies still to pass; applied when it reaches 1 at delivery
};

// Reassembly of one chunked transfer (download or firmware).
struct Transfer {
    int frames = 0;  // 0: none in progress
    int next = 1;
    QByteArray bytes;
};

QString faultName(ReplyFault kind) {
    switch (kind) {
        case ReplyFault::BadChecksum:
            return QStringLiteral("bad-checksum");
        case ReplyFault::WrongReportId:
            return QStringLiteral("wrong-report-id");
        case ReplyFault::WrongDirection:
            return QStringLiteral("wrong-direction");
        case ReplyFault::LengthTooLarge:
            return QStringLiteral("bad-length");
    }
    return {};
}

std::optional<ReplyFault> faultKind(const QString& name) {
    for (ReplyFault k : {ReplyFault::BadChecksum, ReplyFault::WrongReportId,
                         ReplyFault::WrongDirection, ReplyFault::LengthTooLarge}) {
        if (faultName(k) == name) return k;
    }
    return std::nullopt;
}

void spoil(Report& r, ReplyFault kind) {
    switch (kind) {
        case ReplyFault::BadChecksum: {
            const int length = std::min<int>(r[5], kMaxDataLength);
            r[6 + length] = static_cast<quint8>(r[6 + length] + 1);
            break;
        }
        case ReplyFault::WrongReportId:
            r[0] = 0x01;
            break;
        case ReplyFault::WrongDirection: {
            r[3] = kDirPcToHost;
            const int length = std::min<int>(r[5], kMaxDataLength);
            r[6 + length] = frameChecksum(r.data() + 3, length + 3);
            break;
        }
        case ReplyFault::LengthTooLarge:
            r[5] = kMaxDataLength + 1;
            break;
    }
}

QByteArray bytesOf(const quint8* p, int n) {
    return QByteArray(reinterpret_cast<const char*>(p), n);
}

// QByteArray::fromHex skips what is not a digit; a state file with such text is damaged.
std::optional<QByteArray> fromStrictHex(const QString& text) {
    if (text.size() % 2 != 0) return std::nullopt;
    for (QChar c : text) {
        if (!isxdigit(c.unicode() < 128 ? c.toLatin1() : 'x')) return std::nullopt;
    }
    return QByteArray::fromHex(text.toLatin1());
}

QString hexSpaced(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

}  // namespace

struct EmulatedHost::Impl {
    explicit Impl(Clock& c) : clock(&c) {}

    Clock* clock;

    // Presence and the device as the PC sees it.
    bool plugged = true;
    int generation = 0;
    std::vector<HidDeviceInfo> extras;
    int hostIndex = 0;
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
    QByteArray serial = defaultSerial();
    RadioChannel channel;
    QByteArray clockBytes = QByteArray(3, '\0');
    std::deque<QByteArray> presses;
    int learnWaitMs = kDefaultLearnWaitMs;
    int searchDelayMs = kDefaultSearchDelayMs;
    int replyDelayMs = kDefaultReplyDelayMs;

    // Traffic.
    std::vector<Report> written;
    std::deque<PendingReply> pending;
    Transfer download;
    Transfer upgrade;

    bool alive(int gen) const { return plugged && gen == generation; }

    void doUnplug() {
        if (plugged) ++generation;
        plugged = false;
        pending.clear();
        download = {};
        upgrade = {};
    }

    void enqueue(const Report& report, int delayMs) {
        pending.push_back({clock->nowMs() + std::max(delayMs, 0), report, false});
    }

    // Queues the answer to `command`, after a decoy of another command when that is armed.
    void answer(quint8 command, const QByteArray& data, int delayMs) {
        if (silent) return;
        sendDecoy(command, delayMs);
        enqueue(makeReplyReport(command, data), delayMs);
    }

    void sendDecoy(quint8 command, int delayMs) {
        if (otherFirst <= 0) return;
        --otherFirst;
        if (command != cmd::kReadVersion) {
            enqueue(makeReplyReport(cmd::kReadVersion, version.toLatin1().left(kMaxDataLength)),
                    delayMs);
        } else {
            enqueue(makeReplyReport(cmd::kReadSerial, serial), delayMs);
        }
    }

    QByteArray defaultImage() const {
        // The profile's defaults (volume 9, cancel time 60 s, 8 calls in turn, dwell 30 s, MP3
        // voice) and the host's clock: hour, minute, second.
        SystemParameters params;
        params.hour = static_cast<quint8>(clockBytes[0]);
        params.minute = static_cast<quint8>(clockBytes[1]);
        params.second = static_cast<quint8>(clockBytes[2]);
        return ParameterBlock::encode(params);
    }

    void acknowledge(quint8 command) {
        answer(command, wrongAck ? QByteArray(1, '\x01') : QByteArray(), replyDelayMs);
    }

    // One frame of a chunked transfer; true when it completed the transfer.
    static bool takeChunk(Transfer& t, const quint8* data, int n) {
        const std::optional<ChunkFrame::Piece> frame = ChunkFrame::read(data, n);
        if (!frame || frame->frames == 0) {
            t = {};
            return false;
        }
        if (frame->sequence == 1) {
            t = {};
            t.frames = frame->frames;
        } else if (t.frames != frame->frames || frame->sequence != t.next) {
            // A lost or repeated frame spoils the transfer; the host waits for a new first one.
            t = {};
            return false;
        }
        t.bytes.append(frame->piece);
        t.next = frame->sequence + 1;
        return frame->sequence == frame->frames;
    }

    void sendUpload() {
        if (silent) return;
        const QByteArray source = image.isEmpty() ? defaultImage() : image;
        const int frames = static_cast<int>(ChunkFrame::frameCount(source.size()));
        sendDecoy(cmd::kUploadTable, replyDelayMs);
        for (int k = 1; k <= frames; ++k) {
            enqueue(makeReplyReport(cmd::kUploadTable, ChunkFrame::data(source, k)),
                    replyDelayMs * k);
        }
    }

    void receive(const Report& r) {
        // The host takes only well-formed request frames.
        if (r[1] != 0x55 || r[2] != 0xAA || r[3] != kDirPcToHost) return;
        const int n = r[5];
        if (n > kMaxDataLength || r[6 + n] != frameChecksum(r.data() + 3, n + 3)) return;
        const quint8 command = r[4];
        const quint8* data = r.data() + 6;

        switch (command) {
            case cmd::kLearnCaller:
                if (silent) break;
                if (!presses.empty()) {
                    answer(command, presses.front(), replyDelayMs);
                    presses.pop_front();
                } else {
                    sendDecoy(command, replyDelayMs);
                    PendingReply p;
                    p.due = clock->nowMs() + learnWaitMs;
                    p.report = makeReplyReport(command, QByteArray(3, '\0'));
                    p.learn = true;
                    pending.push_back(p);
                }
                break;
            case cmd::kReadVersion:
                answer(command, version.toLatin1().left(kMaxDataLength), replyDelayMs);
                break;
            case cmd::kWriteSerial:
                serial = bytesOf(data, n);
                answer(command, {}, replyDelayMs);
                break;
            case cmd::kReadSerial:
                answer(command, serial, replyDelayMs);
                break;
            case cmd::kInitHost:
                // Only the table goes; the parameters and the clock stay as they were.
                image = image.size() >= ParameterBlock::kSize ? image.left(ParameterBlock::kSize)
                                                              : QByteArray();
                download = {};
                answer(command, {}, replyDelayMs);
                break;
            case cmd::kSearchA:
            case cmd::kSearchB:
                answer(command, encodeSearchReply(channel), searchDelayMs);
                break;
            case cmd::kDownloadTable:
                if (takeChunk(download, data, n)) {
                    image = download.bytes;
                    const QByteArray sentClock = ParameterBlock::clockBytes(image);
                    if (!sentClock.isEmpty()) clockBytes = sentClock;
                    download = {};
                    acknowledge(command);
                }
                break;
            case cmd::kUploadTable:
                sendUpload();
                break;
            case cmd::kUpgradeFirmware:
                if (takeChunk(upgrade, data, n)) {
                    firmware = upgrade.bytes;
                    upgrade = {};
                    acknowledge(command);
                }
                break;
            default:
                break;
        }
    }

    // The pending reply to deliver next and the moment it is ready, if any.
    std::optional<std::pair<std::size_t, qint64>> nextReply() const {
        std::optional<std::pair<std::size_t, qint64>> best;
        const qint64 now = clock->nowMs();
        for (std::size_t i = 0; i < pending.size(); ++i) {
            const PendingReply& p = pending[i];
            const qint64 due = (p.learn && !presses.empty()) ? std::min(now, p.due) : p.due;
            if (!best || due < best->second) best = std::make_pair(i, due);
        }
        return best;
    }

    Report takeReply(std::size_t index) {
        PendingReply p = pending[index];
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
        if (p.learn && !presses.empty()) {
            p.report = makeReplyReport(cmd::kLearnCaller, presses.front());
            presses.pop_front();
        }
        for (auto it = replyFaults.begin(); it != replyFaults.end();) {
            if (--it->remaining <= 0) {
                spoil(p.report, it->kind);
                it = replyFaults.erase(it);
            } else {
                ++it;
            }
        }
        return p.report;
    }

    int write(int gen, const quint8* bytes, int len, int timeoutMs) {
        if (!alive(gen)) return -1;
        if (slowWrite) {
            clock->sleepMs(timeoutMs + 1);
            return 0;
        }
        Report r{};
        std::copy_n(bytes, std::clamp(len, 0, kReportSize), r.begin());
        written.push_back(r);
        receive(r);
        if (unplugAfter > 0 && --unplugAfter == 0) doUnplug();
        return len;
    }

    int read(int gen, quint8* bytes, int len, int timeoutMs) {
        if (!alive(gen)) return -1;
        const auto next = nextReply();
        const qint64 now = clock->nowMs();
        if (next && next->second <= now + std::max(timeoutMs, 0)) {
            if (next->second > now) clock->sleepMs(static_cast<int>(next->second - now));
            const Report r = takeReply(next->first);
            const int n = std::clamp(len, 0, kReportSize);
            std::copy_n(r.begin(), n, bytes);
            return n;
        }
        clock->sleepMs(std::max(timeoutMs, 0));
        return 0;
    }
};

namespace {

class EmulatedDevice : public HidDevice {
public:
    EmulatedDevice(std::shared_ptr<EmulatedHost::Impl> host, int generation)
        : m_host(std::move(host)), m_generation(generation) {}

    int write(const quint8* data, int len, int timeoutMs) override {
        return m_host->write(m_generation, data, len, timeoutMs);
    }
    int read(quint8* data, int len, int timeoutMs) override {
        return m_host->read(m_generation, data, len, timeoutMs);
    }
    // Reads and writes fail only once the host was unplugged after this device was opened.
    QString lastError() const override {
        return m_host->alive(m_generation) ? QString() : QStringLiteral("host unplugged");
    }
    int inputReportLength() const override { return m_host->inputLength; }
    int outputReportLength() const override { return m_host->outputLength; }

private:
    std::shared_ptr<EmulatedHost::Impl> m_host;
    int m_generation;
};

}  // namespace

EmulatedHost::EmulatedHost(Clock& clock) : d(std::make_shared<Impl>(clock)) {}

EmulatedHost::~EmulatedHost() = default;

std::vector<HidDeviceInfo> EmulatedHost::enumerate() {
    std::vector<HidDeviceInfo> list = d->extras;
    if (d->plugged) {
        const int at = std::clamp(d->hostIndex, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + at, hostInfo());
    }
    return list;
}

std::unique_ptr<HidDevice> EmulatedHost::open(const HidDeviceInfo& info, QString* error) {
    if (!d->plugged || info.path != hostInfo().path) {
        if (error) *error = QStringLiteral("%1: No such device").arg(info.path);
        return nullptr;
    }
    if (d->openRefused) {
        if (error) *error = QStringLiteral("%1: Permission denied").arg(info.path);
        return nullptr;
    }
    return std::make_unique<EmulatedDevice>(d, d->generation);
}

std::unique_ptr<HidDevice> EmulatedHost::tryOpen(const HidDeviceInfo& info, QString* error,
                                                 OpenFailure* failure) {
    std::unique_ptr<HidDevice> device = open(info, error);
    if (!device && failure)
        *failure = d->openRefused && d->plugged && info.path == hostInfo().path
                       ? OpenFailure::Denied
                       : OpenFailure::Gone;
    return device;
}

HidDeviceInfo EmulatedHost::hostInfo() {
    HidDeviceInfo info;
    info.path = QStringLiteral("emulated:zarvo-host");
    info.vendorId = 0x0483;
    info.productId = 0x1234;
    info.release = 0x0100;
    info.manufacturer = QStringLiteral("Lumaro");
    info.product = QStringLiteral("Zarvo 双面语音屏");
    info.serialNumber = QStringLiteral("SIM00001");
    return info;
}

HidDeviceInfo EmulatedHost::foreignDevice(int n) {
    static const struct {
        quint16 vendor, product, release;
        const char* manufacturer;
        const char* product_name;
    } kinds[] = {
        {0x1A2C, 0x0E24, 0x0110, "Acme", "USB Keyboard"},
        {0x093A, 0x2510, 0x0100, "PixArt", "USB Optical Mouse"},
        {0x0D8C, 0x0014, 0x0100, "C-Media", "USB Audio Device"},
    };
    const auto& k = kinds[static_cast<std::size_t>(std::abs(n)) % std::size(kinds)];
    HidDeviceInfo info;
    info.path = QStringLiteral("emulated:foreign-%1").arg(n);
    info.vendorId = k.vendor;
    info.productId = static_cast<quint16>(k.product + n / static_cast<int>(std::size(kinds)));
    info.release = k.release;
    info.manufacturer = QString::fromLatin1(k.manufacturer);
    info.product = QString::fromLatin1(k.product_name);
    return info;
}

HidDeviceInfo EmulatedHost::otherProductOfVendor() {
    HidDeviceInfo info;
    info.path = QStringLiteral("emulated:stm-custom-hid");
    info.vendorId = 0x0483;
    info.productId = 0x5750;
    info.release = 0x0200;
    info.manufacturer = QStringLiteral("STMicroelectronics");
    info.product = QStringLiteral("Custom HID");
    return info;
}

void EmulatedHost::plug() {
    d->plugged = true;
}
void EmulatedHost::unplug() {
    d->doUnplug();
}
bool EmulatedHost::isPlugged() const {
    return d->plugged;
}

void EmulatedHost::setExtraDevices(std::vector<HidDeviceInfo> devices, int hostIndex) {
    d->extras = std::move(devices);
    d->hostIndex = hostIndex;
}
const std::vector<HidDeviceInfo>& EmulatedHost::extraDevices() const {
    return d->extras;
}
QString EmulatedHost::voiceFolder() const {
    return d->voiceFolder;
}

void EmulatedHost::setVoiceFolder(const QString& folder) {
    d->voiceFolder = folder;
}

int EmulatedHost::hostIndex() const {
    return std::clamp(d->hostIndex, 0, static_cast<int>(d->extras.size()));
}

void EmulatedHost::setReportLengths(int input, int output) {
    d->inputLength = input;
    d->outputLength = output;
}
int EmulatedHost::inputReportLength() const {
    return d->inputLength;
}
int EmulatedHost::outputReportLength() const {
    return d->outputLength;
}
void EmulatedHost::setOpenRefused(bool refused) {
    d->openRefused = refused;
}
bool EmulatedHost::openRefused() const {
    return d->openRefused;
}

void EmulatedHost::armSilent(bool on) {
    d->silent = on;
}
void EmulatedHost::armReplyFault(ReplyFault fault, int nth) {
    d->replyFaults.push_back({fault, std::max(nth, 1)});
}
void EmulatedHost::armOtherCommandFirst(int times) {
    d->otherFirst = std::max(times, 0);
}
void EmulatedHost::armUnplugAfterFrames(int frames) {
    d->unplugAfter = std::max(frames, 0);
}
void EmulatedHost::armSlowWrite(bool on) {
    d->slowWrite = on;
}
void EmulatedHost::armWrongAck(bool on) {
    d->wrongAck = on;
}

void EmulatedHost::clearFaults() {
    d->silent = false;
    d->replyFaults.clear();
    d->otherFirst = 0;
    d->unplugAfter = 0;
    d->slowWrite = false;
    d->wrongAck = false;
    d->openRefused = false;
    d->inputLength = kReportSize;
    d->outputLength = kReportSize;
}

bool EmulatedHost::armFault(const QString& spec, QString* error) {
    const qsizetype eq = spec.indexOf(QLatin1Char('='));
    const QString name = (eq < 0 ? spec : spec.left(eq)).trimmed();
    const bool hasValue = eq >= 0;
    bool numberOk = true;
    const int value = hasValue ? spec.mid(eq + 1).trimmed().toInt(&numberOk) : 1;
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!numberOk || value < 0) return fail(QStringLiteral("bad number in fault: %1").arg(spec));

    static const QStringList kFlags = {QStringLiteral("none"),
                                       QStringLiteral("silent"),
                                       QStringLiteral("slow-write"),
                                       QStringLiteral("wrong-ack"),
                                       QStringLiteral("open-refused"),
                                       QStringLiteral("oversize-reports"),
                                       QStringLiteral("same-vendor-device"),
                                       QStringLiteral("unplug"),
                                       QStringLiteral("plug")};
    if (kFlags.contains(name) && hasValue) {
        return fail(QStringLiteral("fault %1 takes no value").arg(name));
    }

    if (name == QLatin1String("none")) {
        clearFaults();
    } else if (name == QLatin1String("silent")) {
        armSilent(true);
    } else if (const auto kind = faultKind(name)) {
        if (value < 1) return fail(QStringLiteral("%1 needs N >= 1").arg(name));
        armReplyFault(*kind, value);
    } else if (name == QLatin1String("other-first")) {
        armOtherCommandFirst(value);
    } else if (name == QLatin1String("unplug-after")) {
        if (!hasValue) return fail(QStringLiteral("unplug-after needs =N"));
        armUnplugAfterFrames(value);
    } else if (name == QLatin1String("slow-write")) {
        armSlowWrite(true);
    } else if (name == QLatin1String("wrong-ack")) {
        armWrongAck(true);
    } else if (name == QLatin1String("open-refused")) {
        setOpenRefused(true);
    } else if (name == QLatin1String("oversize-reports")) {
        setReportLengths(kOversizeReportLength, kOversizeReportLength);
    } else if (name == QLatin1String("extra-devices")) {
        if (!hasValue) return fail(QStringLiteral("extra-devices needs =N"));
        std::vector<HidDeviceInfo> list;
        for (int i = 0; i < value; ++i) list.push_back(foreignDevice(i));
        setExtraDevices(std::move(list), d->hostIndex);
    } else if (name == QLatin1String("same-vendor-device")) {
        d->extras.push_back(otherProductOfVendor());
    } else if (name == QLatin1String("host-position")) {
        if (!hasValue) return fail(QStringLiteral("host-position needs =N"));
        d->hostIndex = value;
    } else if (name == QLatin1String("unplug")) {
        unplug();
    } else if (name == QLatin1String("plug")) {
        plug();
    } else {
        return fail(QStringLiteral("unknown fault: %1").arg(name));
    }
    return true;
}

QStringList EmulatedHost::armedFaults() const {
    QStringList out;
    if (d->silent) out << QStringLiteral("silent");
    for (const auto& f : d->replyFaults)
        out << QStringLiteral("%1=%2").arg(faultName(f.kind)).arg(f.remaining);
    if (d->otherFirst > 0) out << QStringLiteral("other-first=%1").arg(d->otherFirst);
    if (d->unplugAfter > 0) out << QStringLiteral("unplug-after=%1").arg(d->unplugAfter);
    if (d->slowWrite) out << QStringLiteral("slow-write");
    if (d->wrongAck) out << QStringLiteral("wrong-ack");
    if (d->openRefused) out << QStringLiteral("open-refused");
    return out;
}

QByteArray EmulatedHost::tableImage() const {
    return d->image;
}
void EmulatedHost::setTableImage(const QByteArray& image) {
    d->image = image;
}
QByteArray EmulatedHost::firmware() const {
    return d->firmware;
}
QString EmulatedHost::version() const {
    return d->version;
}
void EmulatedHost::setVersion(const QString& text) {
    d->version = text;
}
QByteArray EmulatedHost::serial() const {
    return d->serial;
}
void EmulatedHost::setSerial(const QByteArray& bytes) {
    d->serial = bytes;
}
RadioChannel EmulatedHost::channel() const {
    return d->channel;
}
void EmulatedHost::setChannel(const RadioChannel& channel) {
    d->channel = channel;
    d->channel.frequency &= 0xFFFFFFu;
}
QByteArray EmulatedHost::hostClock() const {
    return d->clockBytes;
}

void EmulatedHost::queueKeyPress(const QByteArray& featureCode) {
    d->presses.push_back(featureCode.left(3).leftJustified(3, '\0'));
}

bool EmulatedHost::queueKeyPress(const QString& hexDigits) {
    static const QString kHex = QStringLiteral("0123456789abcdefABCDEF");
    if (hexDigits.size() != 6 || !std::all_of(hexDigits.begin(), hexDigits.end(),
                                              [](QChar c) { return kHex.contains(c); })) {
        return false;
    }
    queueKeyPress(QByteArray::fromHex(hexDigits.toLatin1()));
    return true;
}

QList<QByteArray> EmulatedHost::pendingKeyPresses() const {
    return QList<QByteArray>(d->presses.begin(), d->presses.end());
}

bool EmulatedHost::learnWaiting() const {
    return std::any_of(d->pending.begin(), d->pending.end(),
                       [](const PendingReply& p) { return p.learn; });
}

qint64 EmulatedHost::learnWaitLeftMs() const {
    qint64 left = -1;
    for (const PendingReply& p : d->pending) {
        if (p.learn) left = std::max(left, std::max<qint64>(p.due - d->clock->nowMs(), 0));
    }
    return left;
}

qint64 EmulatedHost::msUntilNextReply() const {
    const auto next = d->nextReply();
    if (!next) return -1;
    return std::max<qint64>(next->second - d->clock->nowMs(), 0);
}

void EmulatedHost::setLearnWaitMs(int ms) {
    d->learnWaitMs = std::max(ms, 0);
}
int EmulatedHost::learnWaitMs() const {
    return d->learnWaitMs;
}
void EmulatedHost::setSearchDelayMs(int ms) {
    d->searchDelayMs = std::max(ms, 0);
}
int EmulatedHost::searchDelayMs() const {
    return d->searchDelayMs;
}
void EmulatedHost::setReplyDelayMs(int ms) {
    d->replyDelayMs = std::max(ms, 0);
}
int EmulatedHost::replyDelayMs() const {
    return d->replyDelayMs;
}

const std::vector<Report>& EmulatedHost::written() const {
    return d->written;
}
void EmulatedHost::clearWritten() {
    d->written.clear();
}
void EmulatedHost::queueRawReply(const Report& report, int delayMs) {
    d->enqueue(report, delayMs);
}
int EmulatedHost::pendingReplyCount() const {
    return static_cast<int>(d->pending.size());
}

QJsonObject EmulatedHost::toJson(TableForm table) const {
    QJsonObject o;
    o[QStringLiteral("plugged")] = d->plugged;
    o[QStringLiteral("version")] = d->version;
    o[QStringLiteral("serial")] = QString::fromLatin1(d->serial.toHex().toUpper());
    QJsonObject ch;
    ch[QStringLiteral("frequency")] = static_cast<qint64>(d->channel.frequency);
    ch[QStringLiteral("dcs")] = d->channel.dcs;
    ch[QStringLiteral("ctcssPeriodUs")] = d->channel.ctcssPeriodUs;
    o[QStringLiteral("channel")] = ch;
    o[QStringLiteral("hostClock")] = QString::fromLatin1(d->clockBytes.toHex().toUpper());
    if (table == TableForm::Inside)
        o[QStringLiteral("tableImage")] = QString::fromLatin1(d->image.toHex().toUpper());
    o[QStringLiteral("firmware")] = QString::fromLatin1(d->firmware.toHex().toUpper());
    o[QStringLiteral("firmwareSha256")] = QString::fromLatin1(
        QCryptographicHash::hash(d->firmware, QCryptographicHash::Sha256).toHex());
    QJsonArray presses;
    for (const QByteArray& p : d->presses) presses.append(QString::fromLatin1(p.toHex().toUpper()));
    o[QStringLiteral("pendingPresses")] = presses;
    o[QStringLiteral("learnWaitMs")] = d->learnWaitMs;
    o[QStringLiteral("searchDelayMs")] = d->searchDelayMs;
    o[QStringLiteral("replyDelayMs")] = d->replyDelayMs;
    o[QStringLiteral("inputReportLength")] = d->inputLength;
    o[QStringLiteral("outputReportLength")] = d->outputLength;
    o[QStringLiteral("faults")] = QJsonArray::fromStringList(armedFaults());
    QJsonArray extras;
    for (const HidDeviceInfo& e : d->extras) {
        QJsonObject x;
        x[QStringLiteral("path")] = e.path;
        x[QStringLiteral("vendorId")] = e.vendorId;
        x[QStringLiteral("productId")] = e.productId;
        x[QStringLiteral("release")] = e.release;
        x[QStringLiteral("manufacturer")] = e.manufacturer;
        x[QStringLiteral("product")] = e.product;
        extras.append(x);
    }
    o[QStringLiteral("extraDevices")] = extras;
    o[QStringLiteral("hostIndex")] = d->hostIndex;
    o[QStringLiteral("voiceFolder")] = d->voiceFolder;
    return o;
}

bool EmulatedHost::fromJson(const QJsonObject& o, QString* error, const QByteArray* tableApart) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    auto hexField = [&](const QString& key, QByteArray* out) {
        if (!o.contains(key)) return true;
        const std::optional<QByteArray> bytes = fromStrictHex(o.value(key).toString());
        if (!bytes) return false;
        *out = *bytes;
        return true;
    };

    // Build the new state aside, so that a bad file leaves the host as it was.
    Impl next(*d->clock);
    next.version = o.value(QStringLiteral("version")).toString(next.version);
    next.plugged = o.value(QStringLiteral("plugged")).toBool(true);
    if (!hexField(QStringLiteral("serial"), &next.serial))
        return fail(QStringLiteral("serial is not hex"));
    if (!hexField(QStringLiteral("hostClock"), &next.clockBytes) || next.clockBytes.size() != 3)
        return fail(QStringLiteral("hostClock must be three hex bytes"));
    if (tableApart)
        next.image = *tableApart;
    else if (!hexField(QStringLiteral("tableImage"), &next.image))
        return fail(QStringLiteral("tableImage is not hex"));
    if (!hexField(QStringLiteral("firmware"), &next.firmware))
        return fail(QStringLiteral("firmware is not hex"));
    const QJsonObject ch = o.value(QStringLiteral("channel")).toObject();
    next.channel.frequency = static_cast<quint32>(
        ch.value(QStringLiteral("frequency")).toInteger(next.channel.frequency) & 0xFFFFFF);
    next.channel.dcs =
        static_cast<quint16>(ch.value(QStringLiteral("dcs")).toInt(next.channel.dcs));
    next.channel.ctcssPeriodUs = static_cast<quint16>(
        ch.value(QStringLiteral("ctcssPeriodUs")).toInt(next.channel.ctcssPeriodUs));
    for (const QJsonValue& v : o.value(QStringLiteral("pendingPresses")).toArray()) {
        const std::optional<QByteArray> code = fromStrictHex(v.toString());
        if (!code || code->size() != 3)
            return fail(QStringLiteral("key press %1 is not six hex digits").arg(v.toString()));
        next.presses.push_back(*code);
    }
    next.learnWaitMs = std::max(0, o.value(QStringLiteral("learnWaitMs")).toInt(next.learnWaitMs));
    // Too short for a person at the panel; a file that holds it never chose it.
    if (next.learnWaitMs == kOldDefaultLearnWaitMs) next.learnWaitMs = kDefaultLearnWaitMs;
    next.searchDelayMs =
        std::max(0, o.value(QStringLiteral("searchDelayMs")).toInt(next.searchDelayMs));
    next.replyDelayMs =
        std::max(0, o.value(QStringLiteral("replyDelayMs")).toInt(next.replyDelayMs));
    next.inputLength = o.value(QStringLiteral("inputReportLength")).toInt(kReportSize);
    next.outputLength = o.value(QStringLiteral("outputReportLength")).toInt(kReportSize);
    for (const QJsonValue& v : o.value(QStringLiteral("extraDevices")).toArray()) {
        const QJsonObject x = v.toObject();
        HidDeviceInfo e;
        e.path = x.value(QStringLiteral("path")).toString();
        e.vendorId = static_cast<quint16>(x.value(QStringLiteral("vendorId")).toInt());
        e.productId = static_cast<quint16>(x.value(QStringLiteral("productId")).toInt());
        e.release = static_cast<quint16>(x.value(QStringLiteral("release")).toInt());
        e.manufacturer = x.value(QStringLiteral("manufacturer")).toString();
        e.product = x.value(QStringLiteral("product")).toString();
        next.extras.push_back(e);
    }
    next.hostIndex = o.value(QStringLiteral("hostIndex")).toInt(0);
    next.voiceFolder = o.value(QStringLiteral("voiceFolder")).toString();

    // Devices already opened keep talking to this host; traffic in flight stays as it is.
    next.generation = d->generation + (d->plugged && !next.plugged ? 1 : 0);
    next.written = std::move(d->written);
    next.pending = std::move(d->pending);
    next.download = d->download;
    next.upgrade = d->upgrade;
    if (!next.plugged) {
        next.pending.clear();
        next.download = {};
        next.upgrade = {};
    }

    // Faults go through their CLI spelling, so the file and the command line agree.
    const QJsonArray faults = o.value(QStringLiteral("faults")).toArray();
    Impl previous = *d;
    previous.written = next.written;
    previous.pending = next.pending;
    *d = std::move(next);
    for (const QJsonValue& f : faults) {
        QString why;
        if (!armFault(f.toString(), &why)) {
            *d = std::move(previous);
            return fail(why);
        }
    }
    return true;
}

QString EmulatedHost::defaultStatePath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("simulated-host.json"));
}

bool EmulatedHost::loadState(const QString& path, QString* error) {
    QFile file(path);
    if (!file.exists()) return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError
                         ? parseError.errorString()
                         : QStringLiteral("not a JSON object");
        return false;
    }
    return fromJson(doc.object(), error);
}

bool EmulatedHost::saveState(const QString& path, QString* error) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    file.write(QJsonDocument(toJson()).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

QString EmulatedHost::describe() const {
    QStringList lines;
    lines << QStringLiteral("host: %1 (%2, %3:%4, reports %5/%6 bytes)")
                 .arg(d->plugged ? QStringLiteral("plugged in") : QStringLiteral("unplugged"),
                      hostInfo().path, QStringLiteral("0483"), QStringLiteral("1234"))
                 .arg(d->inputLength)
                 .arg(d->outputLength);
    lines << QStringLiteral("version: %1").arg(d->version);
    lines << QStringLiteral("serial: %1").arg(QString::fromLatin1(d->serial.toHex().toUpper()));
    lines << QStringLiteral("channel: frequency %1 x 100 Hz, DCS %2, CTCSS period %3 us")
                 .arg(d->channel.frequency)
                 .arg(d->channel.dcs)
                 .arg(d->channel.ctcssPeriodUs);
    lines << QStringLiteral("host clock: %1:%2:%3")
                 .arg(static_cast<quint8>(d->clockBytes[0]), 2, 10, QLatin1Char('0'))
                 .arg(static_cast<quint8>(d->clockBytes[1]), 2, 10, QLatin1Char('0'))
                 .arg(static_cast<quint8>(d->clockBytes[2]), 2, 10, QLatin1Char('0'));
    lines << QStringLiteral("voice folder: %1")
                 .arg(d->voiceFolder.isEmpty() ? QStringLiteral("none") : d->voiceFolder);
    if (d->image.isEmpty()) {
        lines << QStringLiteral("table image: none");
    } else {
        lines << QStringLiteral("table image: %1 bytes").arg(d->image.size());
        for (qsizetype at = 0; at < d->image.size(); at += 32) {
            lines << QStringLiteral("  block %1: %2")
                         .arg(at / 32, 3)
                         .arg(hexSpaced(d->image.mid(at, 32)));
        }
    }
    lines << QStringLiteral("firmware: %1 bytes, SHA-256 %2")
                 .arg(d->firmware.size())
                 .arg(QString::fromLatin1(
                     QCryptographicHash::hash(d->firmware, QCryptographicHash::Sha256).toHex()));
    QStringList presses;
    for (const QByteArray& p : d->presses) presses << QString::fromLatin1(p.toHex().toUpper());
    lines << QStringLiteral("pending key presses: %1")
                 .arg(presses.isEmpty() ? QStringLiteral("none") : presses.join(QLatin1Char(' ')));
    lines << QStringLiteral("learn wait: %1 ms, search delay: %2 ms, reply delay: %3 ms")
                 .arg(d->learnWaitMs)
                 .arg(d->searchDelayMs)
                 .arg(d->replyDelayMs);
    const QStringList faults = armedFaults();
    lines << QStringLiteral("faults: %1")
                 .arg(faults.isEmpty() ? QStringLiteral("none")
                                       : faults.join(QStringLiteral(", ")));
    lines << QStringLiteral("other HID devices: %1, host listed at position %2")
                 .arg(d->extras.size())
                 .arg(hostIndex() + 1);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace zarvo
