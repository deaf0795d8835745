/*
 * Presents one simulated HID host to callers: it is listed among other devices, opened by path,
 * and its state and faults are set and read here. The facade and each device it opens share one
 * HostEngine, which holds the state, the pending replies and the mutex. A device carries the
 * generation current when it was opened and passes it with each read and write, so the engine can
 * tell a stale handle from a live one. Facade members that reach the engine lock its recursive
 * mutex first, so they can call one another and can run inside a caller's hold().
 */
#include "simhost/EmulatedHost.h"

#include "common/Clock.h"
#include "simhost/FaultKinds.h"
#include "simhost/HostEngine.h"

#include <QDir>

#include <algorithm>

namespace zarvo {

namespace {

// A handle bound to one plugged-in period of the host. Its generation is fixed at construction, so
// after an unplug it stays dead even if the host is plugged in again, and the host must be opened
// anew.
class EmulatedDevice : public HidDevice {
public:
    EmulatedDevice(std::shared_ptr<HostEngine> host, int generation)
        : m_host(std::move(host)), m_generation(generation) {}

    int write(const quint8* data, int len, int timeoutMs) override {
        return m_host->write(m_generation, data, len, timeoutMs);
    }
    // Locking is left to the engine here. The mutex is recursive, so a hold taken at this level
    // would survive an unlock inside the engine and block other threads for the whole wait.
    int read(quint8* data, int len, int timeoutMs) override {
        return m_host->read(m_generation, data, len, timeoutMs);
    }
    // Reads and writes fail only once the host was unplugged after this device was opened.
    QString lastError() const override {
        const std::lock_guard<std::recursive_mutex> held(m_host->mutex);
        return m_host->alive(m_generation) ? QString() : QStringLiteral("host unplugged");
    }
    // The length comes from the current state, not from the moment of opening, so
    // setReportLengths() and the oversize-reports fault also show on devices that are already
    // open.
    int inputReportLength() const override {
        const std::lock_guard<std::recursive_mutex> held(m_host->mutex);
        return m_host->state.inputLength;
    }
    int outputReportLength() const override {
        const std::lock_guard<std::recursive_mutex> held(m_host->mutex);
        return m_host->state.outputLength;
    }

private:
    // Shared ownership keeps the engine and its mutex in existence for as long as a device is
    // open, even when the EmulatedHost has been destroyed.
    std::shared_ptr<HostEngine> m_host;
    int m_generation;
};

}  // namespace

// The clock comes in by reference and is read again later through d->clock, so it has to outlive
// this object and the devices opened from it.
EmulatedHost::EmulatedHost(Clock& clock) : d(std::make_shared<HostEngine>(clock)) {}

EmulatedHost::~EmulatedHost() = default;

// The lock lasts as long as the returned object, so a caller must keep it in a named variable; a
// discarded result unlocks at once.
std::unique_lock<std::recursive_mutex> EmulatedHost::hold() const {
    return std::unique_lock<std::recursive_mutex>(d->mutex);
}

std::vector<HidDeviceInfo> EmulatedHost::enumerate() {
    const auto held = hold();
    std::vector<HidDeviceInfo> list = d->state.extras;
    if (d->state.plugged) {
        // The index is clamped against the current list: with two extras, 5 becomes 2 and puts the
        // host last, -1 becomes 0 and puts it first. Without the clamp the iterator below could
        // leave the list.
        const int at = std::clamp(d->state.hostIndex, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + at, deviceInfo());
    }
    return list;
}

// Only the path identifies the device; the IDs and serial in info are not compared. Absence is
// tested before refusal, so an unplugged host gives "No such device" even while open-refused is
// armed. *error is left untouched on success.
std::unique_ptr<HidDevice> EmulatedHost::open(const HidDeviceInfo& info, QString* error) {
    const auto held = hold();
    if (!d->state.plugged || info.path != deviceInfo().path) {
        if (error) *error = QStringLiteral("%1: No such device").arg(info.path);
        return nullptr;
    }
    if (d->state.openRefused) {
        if (error) *error = QStringLiteral("%1: Permission denied").arg(info.path);
        return nullptr;
    }
    // The generation is read under the same lock as the checks above, so an unplug cannot slip in
    // between and leave the new device with a number that was never checked.
    return std::make_unique<EmulatedDevice>(d, d->generation);
}

std::unique_ptr<HidDevice> EmulatedHost::tryOpen(const HidDeviceInfo& info, QString* error,
                                                 OpenFailure* failure) {
    // Held across open() and the test below, because the failure kind is worked out again from the
    // state. Without it another thread could change the state in between, and *failure would
    // disagree with *error.
    const auto held = hold();
    std::unique_ptr<HidDevice> device = open(info, error);
    if (!device && failure)
        *failure = d->state.openRefused && d->state.plugged && info.path == deviceInfo().path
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

// The number is counted from 1 and padded to five digits: place 0 gives SIM00001, place 11 gives
// SIM00012.
QString EmulatedHost::defaultUsbSerial(int place) {
    return QStringLiteral("SIM%1").arg(place + 1, 5, 10, QLatin1Char('0'));
}

HidDeviceInfo EmulatedHost::deviceInfo() const {
    const auto held = hold();
    HidDeviceInfo info = hostInfo();
    // The first host keeps the plain node; place 1 gives "emulated:zarvo-host-2". The place is not
    // part of HostState, so replacing the state does not move the host to another node.
    if (m_place > 0) info.path += QStringLiteral("-%1").arg(m_place + 1);
    // Only an unset serial falls back to the default. One set to an empty string is kept, which is
    // how a device without a serial is modelled.
    info.serialNumber = d->state.usbSerial.value_or(defaultUsbSerial(m_place));
    return info;
}

void EmulatedHost::setUsbSerial(std::optional<QString> serial) {
    const auto held = hold();
    d->state.usbSerial = std::move(serial);
}

// The table repeats for larger n, with the product ID raised by one per round so that devices stay
// distinct. For n = 4 the row is 4 % 3 = 1, the mouse, and the product is 0x2510 + 4 / 3 = 0x2511.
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

// Only the flag changes, so devices opened before an unplug are not revived.
void EmulatedHost::plug() {
    const auto held = hold();
    d->state.plugged = true;
}
// Goes through the engine instead of clearing the flag, since pending replies, partial transfers
// and old devices must go with the host.
void EmulatedHost::unplug() {
    const auto held = hold();
    d->unplug();
}
bool EmulatedHost::isPlugged() const {
    const auto held = hold();
    return d->state.plugged;
}

// The index is stored as given and clamped where it is used, so it still applies when the extras
// change later.
void EmulatedHost::setExtraDevices(std::vector<HidDeviceInfo> devices, int hostIndex) {
    const auto held = hold();
    d->state.extras = std::move(devices);
    d->state.hostIndex = hostIndex;
}
std::vector<HidDeviceInfo> EmulatedHost::extraDevices() const {
    const auto held = hold();
    return d->state.extras;
}
QString EmulatedHost::voiceFolder() const {
    const auto held = hold();
    return d->state.voiceFolder;
}

void EmulatedHost::setVoiceFolder(const QString& folder) {
    const auto held = hold();
    d->state.voiceFolder = folder;
}

int EmulatedHost::hostIndex() const {
    const auto held = hold();
    return std::clamp(d->state.hostIndex, 0, static_cast<int>(d->state.extras.size()));
}

void EmulatedHost::setReportLengths(int input, int output) {
    const auto held = hold();
    d->state.inputLength = input;
    d->state.outputLength = output;
}
int EmulatedHost::inputReportLength() const {
    const auto held = hold();
    return d->state.inputLength;
}
int EmulatedHost::outputReportLength() const {
    const auto held = hold();
    return d->state.outputLength;
}
void EmulatedHost::setOpenRefused(bool refused) {
    const auto held = hold();
    d->state.openRefused = refused;
}
bool EmulatedHost::openRefused() const {
    const auto held = hold();
    return d->state.openRefused;
}

void EmulatedHost::armSilent(bool on) {
    const auto held = hold();
    d->state.silent = on;
}
// An nth below 1 counts as the next reply. Faults are appended, so several can be armed at once,
// while the counts in the two methods below replace the earlier value.
void EmulatedHost::armReplyFault(ReplyFault fault, int nth) {
    const auto held = hold();
    d->state.replyFaults.push_back({fault, std::max(nth, 1)});
}
void EmulatedHost::armOtherCommandFirst(int times) {
    const auto held = hold();
    d->state.otherFirst = std::max(times, 0);
}
void EmulatedHost::armUnplugAfterFrames(int frames) {
    const auto held = hold();
    d->state.unplugAfter = std::max(frames, 0);
}
void EmulatedHost::armSlowWrite(bool on) {
    const auto held = hold();
    d->state.slowWrite = on;
}
void EmulatedHost::armWrongAck(bool on) {
    const auto held = hold();
    d->state.wrongAck = on;
}

// Neither the plugged flag nor the extras are touched, so an unplugged host stays unplugged.
void EmulatedHost::clearFaults() {
    const auto held = hold();
    disarmAll(d->state);
}

// The fault is armed on a copy that then goes through setState(). A spec such as "unplug" thereby
// gets the engine's full handling, and a refused spec changes nothing. The zarvo:: prefix is
// needed because this member hides the free function of the same name.
bool EmulatedHost::armFault(const QString& spec, QString* error) {
    const auto held = hold();
    HostState next = d->state;
    if (!zarvo::armFault(next, spec, error)) return false;
    setState(std::move(next));
    return true;
}

QStringList EmulatedHost::armedFaults() const {
    const auto held = hold();
    return zarvo::armedFaults(d->state);
}

QByteArray EmulatedHost::tableImage() const {
    const auto held = hold();
    return d->state.image;
}
void EmulatedHost::setTableImage(const QByteArray& image) {
    const auto held = hold();
    d->state.image = image;
}
QByteArray EmulatedHost::firmware() const {
    const auto held = hold();
    return d->state.firmware;
}
QString EmulatedHost::version() const {
    const auto held = hold();
    return d->state.version;
}
void EmulatedHost::setVersion(const QString& text) {
    const auto held = hold();
    d->state.version = text;
}
QByteArray EmulatedHost::serial() const {
    const auto held = hold();
    return d->state.serial;
}
void EmulatedHost::setSerial(const QByteArray& bytes) {
    const auto held = hold();
    d->state.serial = bytes;
}
RadioChannel EmulatedHost::channel() const {
    const auto held = hold();
    return d->state.channel;
}
void EmulatedHost::setChannel(const RadioChannel& channel) {
    const auto held = hold();
    d->state.channel = channel;
    // Keeps the low 24 bits: 0x12345678 is stored as 0x345678.
    d->state.channel.frequency &= 0xFFFFFFu;
}
QByteArray EmulatedHost::hostClock() const {
    const auto held = hold();
    return d->state.clockBytes;
}

// The code is forced to three bytes: 01 02 becomes 01 02 00, and a fourth byte is dropped. Presses
// are kept in the order they were queued.
void EmulatedHost::queueKeyPress(const QByteArray& featureCode) {
    const auto held = hold();
    d->state.presses.push_back(featureCode.left(3).leftJustified(3, '\0'));
}

bool EmulatedHost::queueKeyPress(const QString& hexDigits) {
    static const QString kHex = QStringLiteral("0123456789abcdefABCDEF");
    // Checked before decoding because QByteArray::fromHex() skips characters that are not hex
    // digits instead of failing. "0a1B2c" passes and queues 0A 1B 2C.
    if (hexDigits.size() != 6 || !std::all_of(hexDigits.begin(), hexDigits.end(),
                                              [](QChar c) { return kHex.contains(c); })) {
        return false;
    }
    queueKeyPress(QByteArray::fromHex(hexDigits.toLatin1()));
    return true;
}

QList<QByteArray> EmulatedHost::pendingKeyPresses() const {
    const auto held = hold();
    return QList<QByteArray>(d->state.presses.begin(), d->state.presses.end());
}

bool EmulatedHost::learnWaiting() const {
    const auto held = hold();
    return std::any_of(d->pending.begin(), d->pending.end(),
                       [](const PendingReply& p) { return p.learn; });
}

// Takes the longest wait when several learn requests are pending. With a due time of 5000 and the
// clock at 4200 the result is 800; an overdue one gives 0, which stays distinct from the -1 for
// none.
qint64 EmulatedHost::learnWaitLeftMs() const {
    const auto held = hold();
    qint64 left = -1;
    for (const PendingReply& p : d->pending) {
        if (p.learn) left = std::max(left, std::max<qint64>(p.due - d->clock->nowMs(), 0));
    }
    return left;
}

qint64 EmulatedHost::msUntilNextReply() const {
    const auto held = hold();
    const auto next = d->nextReply();
    if (!next) return -1;
    // The second member of the pair is the due time on the engine's clock. An overdue reply counts
    // as ready now, so a negative result can only mean that nothing is pending.
    return std::max<qint64>(next->second - d->clock->nowMs(), 0);
}

void EmulatedHost::setLearnWaitMs(int ms) {
    const auto held = hold();
    d->state.learnWaitMs = std::max(ms, 0);
}
int EmulatedHost::learnWaitMs() const {
    const auto held = hold();
    return d->state.learnWaitMs;
}
void EmulatedHost::setSearchDelayMs(int ms) {
    const auto held = hold();
    d->state.searchDelayMs = std::max(ms, 0);
}
int EmulatedHost::searchDelayMs() const {
    const auto held = hold();
    return d->state.searchDelayMs;
}
void EmulatedHost::setReplyDelayMs(int ms) {
    const auto held = hold();
    d->state.replyDelayMs = std::max(ms, 0);
}
int EmulatedHost::replyDelayMs() const {
    const auto held = hold();
    return d->state.replyDelayMs;
}

std::vector<Report> EmulatedHost::written() const {
    const auto held = hold();
    return d->written;
}
void EmulatedHost::clearWritten() {
    const auto held = hold();
    d->written.clear();
}
void EmulatedHost::queueRawReply(const Report& report, int delayMs) {
    const auto held = hold();
    d->enqueue(report, delayMs);
}
// A learn request still waiting for a press sits in the same list, so it is counted too.
int EmulatedHost::pendingReplyCount() const {
    const auto held = hold();
    return static_cast<int>(d->pending.size());
}

QString EmulatedHost::defaultStatePath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("simulated-host.json"));
}

HostState EmulatedHost::state() const {
    const auto held = hold();
    return d->state;
}

// Replacement is left to the engine, which can compare the old and new state; a plain assignment
// would keep replies and devices of a host that is now unplugged.
void EmulatedHost::setState(HostState next) {
    const auto held = hold();
    d->replaceState(std::move(next));
}

}  // namespace zarvo
