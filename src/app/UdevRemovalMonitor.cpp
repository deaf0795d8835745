/*
 * Builds a chain of udev context, netlink monitor and socket notifier, and turns hidraw "remove"
 * events into signals. Construction stops at the first step that fails and leaves m_notifier null,
 * which is what isActive() tests. When the socket becomes readable, readEvents() takes the waiting
 * events and emits once per removal.
 */
#include "app/UdevRemovalMonitor.h"

#include <QSocketNotifier>

#include <libudev.h>

#include <cstring>

namespace zarvo {

UdevRemovalMonitor::UdevRemovalMonitor(QObject* parent) : QObject(parent) {
    m_udev = udev_new();
    if (m_udev == nullptr) return;
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (m_monitor == nullptr) return;
    if (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(m_monitor) < 0)
        return;
    const int fd = udev_monitor_get_fd(m_monitor);
    if (fd < 0) return;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UdevRemovalMonitor::readEvents);
}

UdevRemovalMonitor::~UdevRemovalMonitor() {
    // Deleted first, as it watches a descriptor that belongs to the monitor.
    delete m_notifier;
    if (m_monitor != nullptr) udev_monitor_unref(m_monitor);
    if (m_udev != nullptr) udev_unref(m_udev);
}

void UdevRemovalMonitor::readEvents() {
    // Drain every queued event: the notifier fires once for several.
    while (udev_device* dev = udev_monitor_receive_device(m_monitor)) {
        const char* action = udev_device_get_action(dev);
        const bool removed = action != nullptr && std::strcmp(action, "remove") == 0;
        const char* node = udev_device_get_devnode(dev);
        // Copied before the unref, because the device owns the string.
        const QString devnode = node != nullptr ? QString::fromLocal8Bit(node) : QString();
        udev_device_unref(dev);
        if (removed) Q_EMIT deviceRemoved(devnode);
    }
}

}  // namespace zarvo
