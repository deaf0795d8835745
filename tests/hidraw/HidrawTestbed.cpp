// GLib before Qt: gio's headers use the name "signals", which Qt defines as a keyword.
#include <umockdev.h>

#include "hidraw/HidrawTestbed.h"

#include <QFile>

namespace zarvo::test {

namespace {

// Searches the process's own memory map for the preload library's name. A map that cannot be
// opened counts as not loaded, so start() stops before it makes a testbed.
bool preloadActive() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libumockdev-preload");
}

// The description of host `index`: the first host's, moved to USB port index + 1, with the
// next hidraw minor, bus address and serial number.
QString describeHost(const QString& first, int index) {
    if (index == 0) return first;
    const QString port = QString::number(index + 1);
    // The bus address starts at 2 for the first host and is padded to three digits: index 1 gives
    // "003", index 9 gives "011".
    const QString address = QStringLiteral("%1").arg(index + 2, 3, 10, QLatin1Char('0'));
    QString text = first;
    // The longer interface path has to go first. If "usb1/1-1" were replaced before it,
    // "usb1/1-1/1-1:1.0" would turn into "usb1/1-2/1-1:1.0", the long pattern would no longer
    // match, and the interface would keep port 1 under a device on port 2.
    text.replace(QStringLiteral("usb1/1-1/1-1:1.0"), QStringLiteral("usb1/1-%1/1-%1:1.0").arg(port))
        .replace(QStringLiteral("usb1/1-1"), QStringLiteral("usb1/1-%1").arg(port))
        .replace(QStringLiteral("1234.0001"),
                 QStringLiteral("1234.%1").arg(index + 1, 4, 10, QLatin1Char('0')))
        .replace(QStringLiteral("hidraw0"), QStringLiteral("hidraw%1").arg(index))
        .replace(QStringLiteral("MINOR=0"), QStringLiteral("MINOR=%1").arg(index))
        .replace(QStringLiteral("dev=241:0"), QStringLiteral("dev=241:%1").arg(index))
        .replace(QStringLiteral("bus/usb/001/002"), QStringLiteral("bus/usb/001/") + address)
        .replace(QStringLiteral("devnum=2"), QStringLiteral("devnum=%1").arg(index + 2))
        .replace(QStringLiteral("14.0-1/input0"), QStringLiteral("14.0-%1/input0").arg(port))
        .replace(QStringLiteral("=0001"),
                 QStringLiteral("=%1").arg(index + 1, 4, 10, QLatin1Char('0')));
    return text;
}

}  // namespace

std::unique_ptr<HidrawTestbed> HidrawTestbed::start(QString* whyNot) {
    if (!preloadActive()) {
        *whyNot = QStringLiteral(
            "libumockdev-preload is not loaded; run the suite under umockdev-wrapper");
        return nullptr;
    }
    QFile file(QStringLiteral(ZARVO_HIDRAW_HOST_DESCRIPTION));
    if (!file.open(QIODevice::ReadOnly)) {
        *whyNot = QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString());
        return nullptr;
    }
    const QString description = QString::fromUtf8(file.readAll());
    // From here the new testbed object belongs to bed, whose destructor unreferences it, so the
    // early returns below leak nothing.
    std::unique_ptr<HidrawTestbed> bed(new HidrawTestbed(umockdev_testbed_new(), description));

    // The testbed must be what the process sees as /sys, not the machine's own.
    QString error;
    HidrawHostNode* first = bed->addHost(&error);
    if (first == nullptr) {
        *whyNot = QStringLiteral("umockdev refuses the host: %1").arg(error);
        return nullptr;
    }
    // Reads the descriptor by its ordinary /sys path, as a program under test would, and compares
    // the bytes with those of the node just added. A machine with a real hidraw0 also has this
    // path, so its existence alone would prove nothing.
    QFile descriptor(QStringLiteral("/sys/class/hidraw/hidraw0/device/report_descriptor"));
    if (!descriptor.open(QIODevice::ReadOnly) ||
        descriptor.readAll() != first->reportDescriptor()) {
        *whyNot = QStringLiteral("the umockdev testbed does not stand in for /sys here");
        return nullptr;
    }
    return bed;
}

HidrawTestbed::HidrawTestbed(UMockdevTestbed* bed, QString description)
    : m_bed(bed), m_description(std::move(description)) {}

HidrawTestbed::~HidrawTestbed() {
    // The nodes were created on m_bed, so they go before the testbed is unreferenced. Left to
    // member destruction, they would go after this body has run, on a testbed already released.
    m_hosts.clear();
    g_object_unref(m_bed);
}

HidrawHostNode* HidrawTestbed::addHost(QString* error) {
    // The number of hosts so far is the next index. A refused host is not stored, so the next
    // attempt uses the same index again.
    const int index = static_cast<int>(m_hosts.size());
    std::unique_ptr<HidrawHostNode> node =
        HidrawHostNode::create(m_bed, index, describeHost(m_description, index), error);
    if (!node) return nullptr;
    m_hosts.push_back(std::move(node));
    // The pointer stays valid when more hosts are added: growing the vector moves the unique_ptrs,
    // not the nodes they own.
    return m_hosts.back().get();
}

}  // namespace zarvo::test
