#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace zarvo::placement {

// Where windows open, worked out on plain rectangles so that it needs no screen. Every
// rectangle is in the screen's coordinates (logical pixels); "frame" is what the window
// manager adds around a window's own area.

// The step between two copies of the main window, right and down.
constexpr int kCopyStep = 32;
// The gap between the main window and a window opened beside it.
constexpr int kBesideGap = 8;

struct WindowGeometry {
    QPoint framePosition;  // top-left corner of the frame
    QSize size;            // the window's own area, without the frame
    bool operator==(const WindowGeometry&) const = default;
};

// The main window at its preferred size, shrunk to the screen's free area but never below its
// minimum, in the top left corner; copy n (0 for the first one open) is moved n steps right
// and down, and shrinks to stay on the screen rather than land on an earlier copy.
WindowGeometry mainWindow(QSize preferred, QSize minimum, const QMargins& frame,
                          const QRect& available, int copy);

// A window about to be shown: where it was asked to open, made no larger than the screen's
// free area (but never below its minimum) and moved onto that area.
WindowGeometry onScreen(const WindowGeometry& wanted, QSize minimum, const QMargins& frame,
                        const QRect& available);

// A window where the user left it (its saved frame position and size), copy n steps away, and
// fitted to the screen as onScreen fits it: a place saved on a larger screen, or off the
// screen now, is shrunk and moved onto the free area.
WindowGeometry restored(const WindowGeometry& saved, QSize minimum, const QMargins& frame,
                        const QRect& available, int copy = 0);

enum class Side { Left, Right };

struct BesideRequest {
    QRect main;                 // the main window's frame
    QRect keepClear;            // the part of the main window never to be covered
    QSize window;               // the frame size of the window to place
    int minimumHeight = 0;      // the least frame height it stays usable at
    QRect available;            // the screen's free area
    std::optional<Side> taken;  // the side another window opens on
};

// The frame of a window opened beside the main one: left of it, then right, below, above,
// wherever the screen has room and no other window is meant to be; then below or above it made
// shorter, down to its minimum height. Without room, the place on
// the screen that covers none of keepClear (shorter, down to its minimum height, where that
// helps; else the least of it) and then the least of the main window.
QRect besideMainWindow(const BesideRequest& request);

}  // namespace zarvo::placement
