#pragma once

#include <QObject>

namespace zarvo {

// Keeps every window of the program on its screen: each window or dialog being shown is made
// no larger than the screen's free area (never below its minimum) and moved onto it, wherever
// it was asked to open. An event filter of the application, installed once.
class WindowsOnScreen : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the application, unless it is there already.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace zarvo
