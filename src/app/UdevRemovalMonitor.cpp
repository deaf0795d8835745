#include "app/UdevRemovalMonitor.h"

#include "common/SharedLibrary.h"

#include <QSocketNotifier>

#include <libudev.h>

#include <cstring>

namespace zarvo {

namespace {
// libudev is loaded (dlopen) when the monitor starts, after the window's first paint, rather
// than with the program.
#define ZARVO_UDEV_FUNCTIONS(X)                        \
    X(udev_device_get_action)                          \
    X(udev_device_get_devnode)                         \
    X(udev_device_unref)                               \
    X(udev_monitor_enable_receiving)                   \
    X(udev_monitor_filter_add_match_subsystem_devtype) \
    X(udev_monitor_get_fd)                             \
    X(udev_monitor_new_from_netlink)                   \
    X(udev_monitor_receive_device)                     \
    X(udev_monitor_unref)                              \
    X(udev_new)                                        \
    X(udev_unref)

struct UdevLibrary {
    ZARVO_UDEV_FUNCTIONS(ZARVO_FUNCTION_POINTER)
};

// The library; nullptr when it cannot be loaded, which counts as udev out of reach.
const UdevLibrary* udevLibrary() {
    static const auto once = loadFunctions<UdevLibrary>(
        "libudev.so.1", [](SharedLibrary& library, UdevLibrary& functions) {
            ZARVO_UDEV_FUNCTIONS(ZARVO_RESOLVE_FUNCTION)
        });
    return once.failure.isEmpty() ? &once.functions : nullptr;
}
}  // namespace

UdevRemovalMonitor::UdevRemovalMonitor(QObject* parent) : QObject(parent) {
    const UdevLibrary* lib = udevLibrary();
    if (lib == nullptr) return;
    const UdevLibrary& udev = *lib;
    m_udev = udev.udev_new();
    if (m_udev == nullptr) return;
    m_monitor = udev.udev_monitor_new_from_netlink(m_udev, "udev");
    if (m_monitor == nullptr) return;
    if (udev.udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0 ||
        udev.udev_monitor_enable_receiving(m_monitor) < 0)
        return;
    const int fd = udev.udev_monitor_get_fd(m_monitor);
    if (fd < 0) return;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UdevRemovalMonitor::readEvents);
}

UdevRemovalMonitor::~UdevRemovalMonitor() {
    delete m_notifier;
    // A handle exists only when the library was loaded.
    if (m_monitor != nullptr) udevLibrary()->udev_monitor_unref(m_monitor);
    if (m_udev != nullptr) udevLibrary()->udev_unref(m_udev);
}

void UdevRemovalMonitor::readEvents() {
    // Drain every queued event: the notifier fires once for several.
    const UdevLibrary& udev = *udevLibrary();
    while (udev_device* dev = udev.udev_monitor_receive_device(m_monitor)) {
        const char* action = udev.udev_device_get_action(dev);
        const bool removed = action != nullptr && std::strcmp(action, "remove") == 0;
        const char* node = udev.udev_device_get_devnode(dev);
        const QString devnode = node != nullptr ? QString::fromLocal8Bit(node) : QString();
        udev.udev_device_unref(dev);
        if (removed) Q_EMIT deviceRemoved(devnode);
    }
}

}  // namespace zarvo
