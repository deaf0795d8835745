#pragma once

#include "model/WindowPlacement.h"

#include <QObject>

#include <optional>

class QWidget;

namespace zarvo {

// Keeps every window of the program on its screen: each window or dialog being shown is made
// no larger than the screen's free area (never below its minimum) and moved onto it, wherever
// it was asked to open. An event filter of the application, installed once.
class WindowsOnScreen : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the application, unless it is there already.
    static void install();

    // Shows w at a saved place (its frame position and size), which the filter then fits to the
    // screen. False, with w left as it was, when there is no place.
    static bool showAt(QWidget& w, const std::optional<placement::WindowGeometry>& place);
    // Where w is now, as a place to save: its frame position and its own size.
    static placement::WindowGeometry placeOf(const QWidget& w);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace zarvo
