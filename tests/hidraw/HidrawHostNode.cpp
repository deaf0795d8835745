// GLib before Qt: gio's headers use the name "signals", which Qt defines as a keyword.
#include <umockdev.h>

#include "hidraw/HidrawHostNode.h"

#include "common/Clock.h"

#include <QFile>

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace zarvo::test {

namespace {

constexpr int kBusUsb = 0x03;
constexpr int kMaxWrite = 16384;  // the kernel's HID_MAX_BUFFER_SIZE
constexpr int kMaxDescriptorSize = HID_MAX_DESCRIPTOR_SIZE;

// The vendor-page descriptor of the host with other report lengths (ID byte included).
QByteArray descriptorFor(int input, int output) {
    // Appends a report count in its shortest form: up to 255 in one byte, above that in two with
    // the low byte first, so 300 (0x012C) goes in as 2C 01.
    auto count = [](QByteArray& d, int bytes) {
        if (bytes <= 0xFF) {
            d.append('\x95').append(static_cast<char>(bytes));
        } else {
            d.append('\x96')
                .append(static_cast<char>(bytes & 0xFF))
                .append(static_cast<char>(bytes >> 8));
        }
    };
    QByteArray d = QByteArray::fromHex("0600FF0901A101");
    d.append(QByteArray::fromHex("0901150026FF007508"));
    // The lengths include the ID byte but the descriptor counts data alone: a length of 65 gives a
    // count of 64.
    count(d, input - 1);
    d.append(QByteArray::fromHex("8102"));
    d.append(QByteArray::fromHex("0901150026FF007508"));
    count(d, output - 1);
    d.append(QByteArray::fromHex("9102C0"));
    return d;
}

// The text of the first "key=value" line with this key in a device description paragraph.
QString field(const QString& paragraph, const QString& key) {
    for (const QString& line : paragraph.split(QLatin1Char('\n'))) {
        const int eq = line.indexOf(QLatin1Char('='));
        // Each line starts with a three-character prefix: in "E: SUBSYSTEM=hid" the sign is at 12
        // and the key is the 9 characters from 3. Splitting at the first sign keeps later ones in
        // the value.
        if (eq > 3 && line.mid(3, eq - 3) == key) return line.mid(eq + 1);
    }
    return {};
}

// Turns the paragraph's "P: /devices/..." line into "/sys/devices/...", the form the testbed calls
// take; empty when there is no such line.
QString pathOf(const QString& paragraph) {
    for (const QString& line : paragraph.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("P: "))) return QStringLiteral("/sys") + line.mid(3);
    }
    return {};
}

}  // namespace

// State shared by three parties: umockdev's callbacks, the pump thread and the test's own calls.
// `mutex` guards the emulated host and the node's changing state; `pumpMutex` guards `stopping`
// alone, so that the pump can be woken at once.
struct HidrawHostNode::Impl {
    // A write left without an answer. The entry owns a reference to its client until finishStalled
    // completes it.
    struct Stalled {
        UMockdevIoctlClient* client;
        qint64 dueMs;
    };

    UMockdevTestbed* bed = nullptr;
    UMockdevIoctlBase* handler = nullptr;
    QString devnode;
    QString hidrawSyspath;
    QString usbSyspath;
    QString fifoPath;  // the node file inside the testbed
    QString deviceName;
    QString phys;
    QString uniq;
    int fifo = -1;  // our own end of the node, to put the readiness byte in and take it out

    RealClock clock;
    EmulatedHost host{clock};
    std::unique_ptr<HidDevice> hostDevice;

    mutable std::mutex mutex;
    std::deque<QByteArray> queued;  // input reports without their ID byte
    // True while the readiness byte is in the FIFO, so that there is at most one.
    bool tokenInFifo = false;
    bool isRemoved = false;
    // Most bytes a write may take; 0 means no limit.
    int shortWrite = 0;
    // Counts down with each report delivered and removes the node on reaching 0; starting at 0 it
    // does nothing.
    int readsBeforeRemoval = 0;
    std::vector<Stalled> stalled;
    QStringList unanswered;
    // Holds one reference for each client, released when it is found disconnected or in the
    // destructor.
    std::set<UMockdevIoctlClient*> clients;
    QByteArray descriptor;
    // The lengths last applied to the node, ID byte included. The recorded descriptor stays in use
    // until the host's lengths differ from these.
    int descriptorInput = kReportSize;
    int descriptorOutput = kReportSize;
    bool refused = false;

    std::thread pump;
    std::mutex pumpMutex;
    std::condition_variable pumpWake;
    bool stopping = false;

    ~Impl();

    // -- everything below runs with `mutex` held --------------------------------------------

    void syncToken() {
        // The node is readable while reports wait and for good once it is removed, so a polling
        // client wakes up and gets its error from the read.
        const bool want = isRemoved || !queued.empty();
        if (want == tokenInFifo || fifo < 0) return;
        char byte = 'r';
        const ssize_t n = want ? ::write(fifo, &byte, 1) : ::read(fifo, &byte, 1);
        // The flag follows the byte actually moved; after a failed call the next pass tries again.
        if (n == 1) tokenInFifo = want;
    }

    QString rootDir() const {
        gchar* root = umockdev_testbed_get_root_dir(bed);
        const QString dir = QFile::decodeName(root);
        g_free(root);
        return dir;
    }

    void openHost() {
        QString error;
        // If this yields no device, writes are answered with ENODEV and followHost tries again on
        // its next pass.
        hostDevice = host.open(EmulatedHost::hostInfo(), &error);
    }

    // The node follows what the host was told: open refused, other report lengths, unplugged.
    void followHost() {
        if (isRemoved) return;
        if (!host.isPlugged()) {
            remove();
            return;
        }
        // Compared with the last state applied, so the mode is changed on a transition and not on
        // every pass.
        if (host.openRefused() != refused) {
            refused = host.openRefused();
            ::chmod(QFile::encodeName(fifoPath).constData(), refused ? 0 : 0666);
        }
        if (host.inputReportLength() != descriptorInput ||
            host.outputReportLength() != descriptorOutput) {
            descriptorInput = host.inputReportLength();
            descriptorOutput = host.outputReportLength();
            descriptor = descriptorFor(descriptorInput, descriptorOutput);
            // Cuts "/hidraw/hidraw0" off the syspath, which leaves the parent hid device that
            // carries the attribute.
            const QString hid =
                hidrawSyspath.left(hidrawSyspath.lastIndexOf(QLatin1String("/hidraw/")));
            // Keeps sysfs in step with the descriptor that the ioctls answer from.
            umockdev_testbed_set_attribute_binary(
                bed, QFile::encodeName(hid).constData(), "report_descriptor",
                reinterpret_cast<guint8*>(descriptor.data()), static_cast<int>(descriptor.size()));
        }
        if (!hostDevice) openHost();
    }

    // Moves the replies that are due into the queue, as the kernel takes input reports.
    void takeReplies() {
        if (isRemoved || !hostDevice) return;
        Report report{};
        while (hostDevice->read(report.data(), kReportSize, 0) > 0) {
            // A full queue still drains the host: the report just read is dropped and the older
            // ones stay.
            if (static_cast<int>(queued.size()) >= kQueuedReportLimit) continue;
            // Skips the ID byte and cuts to the declared length: an input length of 33 queues 32
            // bytes. The upper bound keeps the copy inside the report buffer.
            const int length = std::clamp(descriptorInput - 1, 0, kReportSize - 1);
            queued.emplace_back(reinterpret_cast<const char*>(report.data()) + 1, length);
        }
    }

    // Fails the writes whose time has come, or all of them when the node is being destroyed, so
    // that no client stays blocked in its write.
    void finishStalled(bool all) {
        const qint64 now = clock.nowMs();
        for (auto it = stalled.begin(); it != stalled.end();) {
            if (all || it->dueMs <= now) {
                umockdev_ioctl_client_complete(it->client, -1, ETIMEDOUT);
                g_object_unref(it->client);
                it = stalled.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The order matters: the host may leave or be opened first, then its replies are queued, and
    // the token comes last so that it matches the resulting queue.
    void pumpOnce() {
        followHost();
        takeReplies();
        finishStalled(false);
        syncToken();
    }

    // Reached from followHost, onRead and unplug; the flag makes a second call harmless.
    void remove() {
        if (isRemoved) return;
        isRemoved = true;
        // When the host left by itself it is already unplugged, and this step is skipped.
        if (host.isPlugged()) host.unplug();
        hostDevice.reset();
        queued.clear();
        // Reports not yet read are lost, but isRemoved keeps the readiness byte in the FIFO for
        // clients that still poll.
        syncToken();
        // The event the window's libudev monitor (subsystem hidraw) waits for; it is read
        // from the device's uevent file, so it goes before the device.
        umockdev_testbed_uevent(bed, QFile::encodeName(hidrawSyspath).constData(), "remove");
        umockdev_testbed_remove_device(bed, QFile::encodeName(usbSyspath).constData());
        // umockdev leaves the node and the class link behind; the kernel and udev do not.
        ::unlink(QFile::encodeName(fifoPath).constData());
        ::unlink(QFile::encodeName(rootDir() + QStringLiteral("/sys/class/hidraw/") +
                                   devnode.mid(devnode.lastIndexOf(QLatin1Char('/')) + 1))
                     .constData());
    }

    // -- the handler's signals, on umockdev's worker thread ----------------------------------

    bool onWrite(UMockdevIoctlClient* client) {
        std::lock_guard<std::mutex> lock(mutex);
        // Runs for each request before any early return, so a client that gets only errors is
        // counted too.
        track(client);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        const int length = arg->data_len;
        if (isRemoved || !hostDevice) {
            umockdev_ioctl_client_complete(client, -1, ENODEV);
            return true;
        }
        if (length < 2 || length > kMaxWrite) {
            umockdev_ioctl_client_complete(client, -1, EINVAL);
            return true;
        }
        // With a limit of 10, a write of 65 bytes passes on its first 10 and reports 10 to the
        // caller.
        const int taken = shortWrite > 0 ? std::min(shortWrite, length) : length;
        // A device without report IDs: byte 0 is the ID 0 and does not go on the wire; any
        // other first byte is data. What goes out is cut into output reports.
        const quint8* data = arg->data;
        int dataLength = taken;
        if (data[0] == 0) {
            ++data;
            --dataLength;
        }
        // At least 1, or the loop below would never advance; at most what a Report holds after its
        // ID byte.
        const int reportData = std::clamp(descriptorOutput - 1, 1, kReportSize - 1);
        // Positive while the host accepts, 0 when it stalls, -1 when it is gone; the loop stops at
        // the first report not accepted.
        int result = taken;
        // With an output length of 33, a 65-byte write that starts with ID 0 leaves 64 data bytes
        // and goes out as two reports of 32. Each starts zeroed, so a short last piece is padded.
        for (int at = 0; at < dataLength && result > 0; at += reportData) {
            Report report{};
            const int n = std::clamp(dataLength - at, 0, reportData);
            std::copy_n(data + at, n, report.begin() + 1);
            const int written = hostDevice->write(report.data(), kReportSize, 0);
            if (written < 0) {
                result = -1;
            } else if (written == 0) {
                result = 0;
            }
        }
        if (result > 0) {
            umockdev_ioctl_client_complete(client, taken, 0);
        } else if (result == 0) {
            // The host does not take it: the write hangs until USB gives up on it.
            g_object_ref(client);
            stalled.push_back({client, clock.nowMs() + kStalledWriteMs});
        } else {
            umockdev_ioctl_client_complete(client, -1, ENODEV);
        }
        followHost();  // the host may have left after this frame
        return true;
    }

    bool onRead(UMockdevIoctlClient* client) {
        std::lock_guard<std::mutex> lock(mutex);
        track(client);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        // Fetches replies that are due now, so a read need not wait for the pump's next pass.
        takeReplies();
        if (isRemoved) {
            umockdev_ioctl_client_complete(client, -1, EIO);
        } else if (queued.empty()) {
            // An empty queue is answered at once and never waits; a client learns from the node's
            // readiness when to read again.
            umockdev_ioctl_client_complete(client, -1, EAGAIN);
        } else {
            const QByteArray report = queued.front();
            queued.pop_front();
            // The report has already left the queue, so a buffer of 10 bytes for a 64-byte report
            // loses the other 54.
            const int n = std::min<int>(arg->data_len, static_cast<int>(report.size()));
            std::memcpy(arg->data, report.constData(), static_cast<size_t>(n));
            umockdev_ioctl_client_complete(client, n, 0);
            // Comes after the completion, so the last report counted still reaches the client
            // before the node goes. Reads that found nothing do not count.
            if (readsBeforeRemoval > 0 && --readsBeforeRemoval == 0) remove();
        }
        // The read may have emptied the queue, and then the readiness byte has to be taken out.
        syncToken();
        return true;
    }

    // Copies bytes into the buffer the ioctl's argument points to.
    static bool answer(UMockdevIoctlClient* client, const void* bytes, size_t size, long result) {
        GError* error = nullptr;
        // Fails when the caller's pointer cannot be followed for `size` bytes, which is reported
        // as EFAULT.
        UMockdevIoctlData* target =
            umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, size, &error);
        if (target == nullptr) {
            g_clear_error(&error);
            umockdev_ioctl_client_complete(client, -1, EFAULT);
            return true;
        }
        std::memcpy(target->data, bytes, size);
        g_object_unref(target);
        umockdev_ioctl_client_complete(client, result, 0);
        return true;
    }

    // The result counts the closing NUL: "abc" gives 4 when there is room. A smaller buffer gets a
    // cut text without the NUL, so room for 2 yields "ab" and 2.
    static bool answerText(UMockdevIoctlClient* client, const QString& text, size_t room) {
        QByteArray bytes = text.toUtf8();
        bytes.append('\0');
        const size_t n = std::min(room, static_cast<size_t>(bytes.size()));
        return answer(client, bytes.constData(), n, static_cast<long>(n));
    }

    bool onIoctl(UMockdevIoctlClient* client) {
        std::lock_guard<std::mutex> lock(mutex);
        track(client);
        const unsigned long request = umockdev_ioctl_client_get_request(client);
        if (isRemoved) {
            umockdev_ioctl_client_complete(client, -1, ENODEV);
            return true;
        }
        // The text requests carry the caller's buffer size in the request number itself.
        const size_t room = _IOC_SIZE(request);
        const bool isHid = _IOC_TYPE(request) == 'H' && _IOC_DIR(request) == _IOC_READ;
        if (request == HIDIOCGRDESCSIZE) {
            const int size = static_cast<int>(descriptor.size());
            return answer(client, &size, sizeof size, 0);
        }
        if (request == HIDIOCGRDESC) {
            GError* error = nullptr;
            // Resolved here and not through answer(), because the caller's own `size` field has to
            // be read first.
            UMockdevIoctlData* target = umockdev_ioctl_data_resolve(
                umockdev_ioctl_client_get_arg(client), 0, sizeof(hidraw_report_descriptor), &error);
            if (target == nullptr) {
                g_clear_error(&error);
                umockdev_ioctl_client_complete(client, -1, EFAULT);
                return true;
            }
            auto* out = reinterpret_cast<hidraw_report_descriptor*>(target->data);
            if (out->size > kMaxDescriptorSize) {
                g_object_unref(target);
                umockdev_ioctl_client_complete(client, -1, EINVAL);
                return true;
            }
            // Neither more than the caller asked for nor more than the descriptor has; bytes of
            // the buffer beyond that stay as they were.
            const size_t n = std::min<size_t>(out->size, static_cast<size_t>(descriptor.size()));
            std::memcpy(out->value, descriptor.constData(), n);
            g_object_unref(target);
            umockdev_ioctl_client_complete(client, 0, 0);
            return true;
        }
        if (request == HIDIOCGRAWINFO) {
            hidraw_devinfo info{};
            info.bustype = kBusUsb;
            info.vendor = static_cast<__s16>(0x0483);
            info.product = static_cast<__s16>(0x1234);
            return answer(client, &info, sizeof info, 0);
        }
        // The full request value changes with the buffer size, so type and direction are checked
        // in isHid and just the number is compared here.
        if (isHid && _IOC_NR(request) == _IOC_NR(HIDIOCGRAWNAME(0)))
            return answerText(client, deviceName, room);
        if (isHid && _IOC_NR(request) == _IOC_NR(HIDIOCGRAWPHYS(0)))
            return answerText(client, phys, room);
        if (isHid && _IOC_NR(request) == _IOC_NR(HIDIOCGRAWUNIQ(0)))
            return answerText(client, uniq, room);
        // Kept in hexadecimal for unansweredIoctls, so that a test can find requests this node
        // does not emulate.
        unanswered << QStringLiteral("0x%1").arg(request, 0, 16);
        umockdev_ioctl_client_complete(client, -1, ENOTTY);
        return true;
    }

    // A client counts once it asks something: libumockdev-preload also connects for an open
    // that failed, and that connection never speaks.
    void track(UMockdevIoctlClient* client) {
        // A client seen before is not inserted again, which keeps it at one reference however many
        // requests it makes.
        if (clients.insert(client).second) g_object_ref(client);
    }

    // Forgets the clients that closed the node; how many are left.
    int pruneClients() {
        for (auto it = clients.begin(); it != clients.end();) {
            if (umockdev_ioctl_client_get_connected(*it)) {
                ++it;
            } else {
                g_object_unref(*it);
                it = clients.erase(it);
            }
        }
        return static_cast<int>(clients.size());
    }
};

namespace {

// The three handlers below turn GLib's user data back into the Impl. The pointer stays valid when
// the owning unique_ptr is moved, since the object itself does not move.
gboolean handleWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer impl) {
    return static_cast<HidrawHostNode::Impl*>(impl)->onWrite(client);
}
gboolean handleRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer impl) {
    return static_cast<HidrawHostNode::Impl*>(impl)->onRead(client);
}
gboolean handleIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer impl) {
    return static_cast<HidrawHostNode::Impl*>(impl)->onIoctl(client);
}

}  // namespace

// Also runs for an Impl that create gave up halfway, hence the checks on pump, handler and fifo.
// The pump stops first, then blocked writes are released, then clients get time to close, and only
// after that is the handler detached.
HidrawHostNode::Impl::~Impl() {
    {
        // Set under the lock the pump waits with, so the wake-up cannot fall between its check and
        // its sleep.
        std::lock_guard<std::mutex> lock(pumpMutex);
        stopping = true;
    }
    pumpWake.notify_all();
    // Must not hold `mutex` here: the pump may be waiting for it to finish its last pass.
    if (pump.joinable()) pump.join();
    {
        std::lock_guard<std::mutex> lock(mutex);
        finishStalled(true);
    }
    // A client still talking to the handler when the testbed goes would abort the process.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (;;) {
        {
            // Locked anew for each try, so the callbacks can still answer a client that is about
            // to close.
            std::lock_guard<std::mutex> lock(mutex);
            if (pruneClients() == 0) break;
        }
        if (std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Clients that did not close within the three seconds still have their reference here.
    for (UMockdevIoctlClient* client : clients) g_object_unref(client);
    clients.clear();
    if (handler != nullptr) {
        umockdev_testbed_detach_ioctl(bed, QFile::encodeName(devnode).constData(), nullptr);
        // The callbacks carry `this`, so they are cut off before the object goes.
        g_signal_handlers_disconnect_by_data(handler, this);
        g_object_unref(handler);
    }
    if (fifo >= 0) ::close(fifo);
}

std::unique_ptr<HidrawHostNode> HidrawHostNode::create(UMockdevTestbed* bed, int index,
                                                       const QString& description, QString* error) {
    auto d = std::make_unique<Impl>();
    d->bed = bed;
    // Paragraphs are separated by empty lines and each describes one device.
    const QStringList paragraphs = description.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    for (const QString& p : paragraphs) {
        const QString subsystem = field(p, QStringLiteral("SUBSYSTEM"));
        if (subsystem == QLatin1String("hidraw")) {
            d->hidrawSyspath = pathOf(p);
            d->devnode = field(p, QStringLiteral("DEVNAME"));
        } else if (subsystem == QLatin1String("hid")) {
            d->deviceName = field(p, QStringLiteral("HID_NAME"));
            d->phys = field(p, QStringLiteral("HID_PHYS"));
            d->uniq = field(p, QStringLiteral("HID_UNIQ"));
            d->descriptor =
                QByteArray::fromHex(field(p, QStringLiteral("report_descriptor")).toLatin1());
        } else if (subsystem == QLatin1String("usb") && d->usbSyspath.isEmpty()) {
            // The first usb paragraph wins, so its place in the description decides which device
            // remove() takes away.
            d->usbSyspath = pathOf(p);
        }
    }
    if (d->devnode.isEmpty() || d->usbSyspath.isEmpty() || d->descriptor.isEmpty()) {
        *error = QStringLiteral("host %1: the description lacks the hidraw, hid or usb device")
                     .arg(index);
        return nullptr;
    }

    GError* gerror = nullptr;
    if (!umockdev_testbed_add_from_string(bed, description.toUtf8().constData(), &gerror)) {
        *error = QString::fromUtf8(gerror->message);
        g_clear_error(&gerror);
        return nullptr;
    }

    // umockdev backs the node with a pseudo-terminal; a FIFO lets the node's readiness follow
    // the queue of input reports instead.
    d->fifoPath = d->rootDir() + d->devnode;
    const QByteArray fifo = QFile::encodeName(d->fifoPath);
    ::unlink(fifo.constData());
    // mkfifo's mode is reduced by the umask (0666 under 022 becomes 0644); chmod sets it in full.
    if (::mkfifo(fifo.constData(), 0666) != 0 || ::chmod(fifo.constData(), 0666) != 0) {
        *error = QStringLiteral("cannot make the node %1: %2")
                     .arg(d->fifoPath, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    // Opened for both directions, a FIFO does not wait for another end and keeps a writer, so
    // pollers see no hang-up. O_NONBLOCK keeps syncToken from blocking while it holds `mutex`.
    d->fifo = ::open(fifo.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (d->fifo < 0) {
        *error = QStringLiteral("cannot open the node %1: %2")
                     .arg(d->fifoPath, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }

    d->handler = umockdev_ioctl_base_new();
    Impl* impl = d.get();
    g_signal_connect(d->handler, "handle-write", G_CALLBACK(handleWrite), impl);
    g_signal_connect(d->handler, "handle-read", G_CALLBACK(handleRead), impl);
    g_signal_connect(d->handler, "handle-ioctl", G_CALLBACK(handleIoctl), impl);
    if (!umockdev_testbed_attach_ioctl(bed, QFile::encodeName(d->devnode).constData(), d->handler,
                                       &gerror)) {
        *error = QString::fromUtf8(gerror->message);
        g_clear_error(&gerror);
        return nullptr;
    }

    d->openHost();
    d->pump = std::thread([impl] {
        for (;;) {
            {
                std::unique_lock<std::mutex> wait(impl->pumpMutex);
                // Makes a pass about every millisecond; the predicate ends the thread as soon as
                // stopping is set.
                if (impl->pumpWake.wait_for(wait, std::chrono::milliseconds(1),
                                            [impl] { return impl->stopping; }))
                    return;
            }
            // pumpMutex is already released here, so the two locks are never held together.
            std::lock_guard<std::mutex> lock(impl->mutex);
            impl->pumpOnce();
        }
    });
    return std::unique_ptr<HidrawHostNode>(new HidrawHostNode(std::move(d)));
}

HidrawHostNode::HidrawHostNode(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

HidrawHostNode::~HidrawHostNode() = default;

// Read without the lock, since create sets it and nothing changes it afterwards.
const QString& HidrawHostNode::devnode() const {
    return d->devnode;
}

const QString& HidrawHostNode::hidrawSyspath() const {
    return d->hidrawSyspath;
}

// Returns a copy made under the lock, because followHost may replace the descriptor at any pass.
QByteArray HidrawHostNode::reportDescriptor() const {
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->descriptor;
}

// `fn` runs with the mutex held, so calling another locking method of this node from it would
// deadlock. The pass that follows makes changes to the host visible on the node before this
// returns.
void HidrawHostNode::withHost(const std::function<void(EmulatedHost&)>& fn) {
    std::lock_guard<std::mutex> lock(d->mutex);
    fn(d->host);
    d->pumpOnce();
}

void HidrawHostNode::setShortWrites(int bytes) {
    std::lock_guard<std::mutex> lock(d->mutex);
    d->shortWrite = std::max(bytes, 0);
}

// With 2, the second report delivered from now on is the last; 0 or less switches this off.
void HidrawHostNode::removeAfterReads(int reports) {
    std::lock_guard<std::mutex> lock(d->mutex);
    d->readsBeforeRemoval = std::max(reports, 0);
}

void HidrawHostNode::unplug() {
    std::lock_guard<std::mutex> lock(d->mutex);
    d->remove();
}

bool HidrawHostNode::removed() const {
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->isRemoved;
}

// Takes away just the name: descriptors already open keep working and removed() stays as it was.
void HidrawHostNode::removeNodeFile() {
    std::lock_guard<std::mutex> lock(d->mutex);
    ::unlink(QFile::encodeName(d->fifoPath).constData());
}

QStringList HidrawHostNode::unansweredIoctls() const {
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->unanswered;
}

// Counts clients that have sent at least one request and are still connected.
int HidrawHostNode::openClients() const {
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->pruneClients();
}

}  // namespace zarvo::test
