#pragma once

#include <QObject>

struct udev;
struct udev_monitor;
class QSocketNotifier;

namespace zarvo {

// Tells the window when a hidraw device has gone: a libudev monitor on subsystem "hidraw",
// watched by a QSocketNotifier. Any removal counts, as the window cannot tell the host's
// node apart once it is gone.
class UdevRemovalMonitor : public QObject {
    Q_OBJECT
public:
    explicit UdevRemovalMonitor(QObject* parent = nullptr);
    ~UdevRemovalMonitor() override;

    // False when udev could not be reached (a container without udev): removals
    // then go unnoticed and the link finds out on its next failing read or write.
    bool isActive() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void deviceRemoved(const QString& devnode);

private:
    void readEvents();

    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace zarvo
