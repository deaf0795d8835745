#pragma once

#include "simhost/EmulatedHost.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct _UMockdevTestbed;

namespace zarvo::test {

class HidrawTestbed;

// One host in a umockdev testbed: the usb_device, usb_interface, hid and hidraw devices in
// the testbed's /sys and the node /dev/hidrawN, whose ioctls, reads and writes a
// UMockdevIoctlBase answers for an EmulatedHost running on the real clock. The node behaves as
// the kernel's hidraw does for a device without report IDs:
//
// - a write carries the report ID 0 first; the host gets the report without it;
// - every reply of the host becomes an input report, delivered without the ID byte and kept
//   in a queue of 64 reports (more are dropped, as hidraw drops them);
// - poll() on the node reports POLLIN while a report is queued: the node is a FIFO that holds
//   one byte exactly then, so hidapi's poll waits for real;
// - a read with nothing queued fails with EAGAIN (hidapi reads only after poll said so);
// - once the host is removed, reads fail with EIO and writes and ioctls with ENODEV; the
//   node and the sysfs devices go away after a "remove" uevent.
//
// The host's faults act on the node: silence, spoiled replies, a reply of another command
// first, unplugging after N frames (the node is removed), slow writes (the write is held and
// fails with ETIMEDOUT after kStalledWriteMs), a refused open (the node loses its permission
// bits) and other report lengths (the report descriptor in sysfs follows them).
class HidrawHostNode {
public:
    ~HidrawHostNode();
    HidrawHostNode(const HidrawHostNode&) = delete;
    HidrawHostNode& operator=(const HidrawHostNode&) = delete;

    static constexpr int kStalledWriteMs = 300;
    static constexpr int kQueuedReportLimit = 64;

    const QString& devnode() const;        // /dev/hidrawN
    const QString& hidrawSyspath() const;  // /sys/devices/.../hidraw/hidrawN
    QByteArray reportDescriptor() const;   // what HIDIOCGRDESC and sysfs give

    // Runs fn with the host while the node is held still, to arm faults or look at what the
    // host received.
    void withHost(const std::function<void(EmulatedHost&)>& fn);

    // Each write from now on is taken only up to this many bytes (0: whole writes again).
    void setShortWrites(int bytes);
    // The host is pulled out right after the node delivered this many more input reports.
    void removeAfterReads(int reports);
    // The host is pulled out now.
    void unplug();
    bool removed() const;
    // The node file disappears while sysfs still lists the device, as between udev's
    // enumeration and the open when the host is pulled out at that moment.
    void removeNodeFile();

    // ioctls the node did not know (request numbers in hex), in order.
    QStringList unansweredIoctls() const;
    // Open descriptors of the node in the process.
    int openClients() const;

    struct Impl;

private:
    friend class HidrawTestbed;
    explicit HidrawHostNode(std::unique_ptr<Impl> impl);
    // Host number `index` (0: /dev/hidraw0) from the description in description; nullptr and
    // *error when the testbed does not take it.
    static std::unique_ptr<HidrawHostNode> create(_UMockdevTestbed* bed, int index,
                                                  const QString& description, QString* error);

    std::unique_ptr<Impl> d;
};

}  // namespace zarvo::test
