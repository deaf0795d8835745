#include "model/WindowPlacement.h"

#include <algorithm>
#include <compare>

namespace zarvo::placement {

namespace {

// Both ends clamped into [low, high]; a window wider than the room keeps its left edge on it.
int clampStart(int start, int length, int low, int highEnd) {
    return std::max(low, std::min(start, highEnd - length));
}

QPoint clampOnto(QPoint at, QSize size, const QRect& room) {
    return QPoint(clampStart(at.x(), size.width(), room.left(), room.x() + room.width()),
                  clampStart(at.y(), size.height(), room.top(), room.y() + room.height()));
}

qint64 overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

}  // namespace

WindowGeometry mainWindow(QSize preferred, QSize minimum, const QMargins& frame,
                          const QRect& available, int copy) {
    const int offset = std::max(0, copy) * kCopyStep;
    const QSize frameExtra(frame.left() + frame.right(), frame.top() + frame.bottom());
    // Room for this copy: the screen less its offset.
    const QSize room = available.size() - frameExtra - QSize(offset, offset);
    const QSize size = preferred.boundedTo(room).expandedTo(minimum);
    // The top left corner leaves the rest of the screen, on the right, to the simulated
    // host's panel.
    const QPoint wanted = available.topLeft() + QPoint(offset, offset);
    return {clampOnto(wanted, size + frameExtra, available), size};
}

WindowGeometry onScreen(const WindowGeometry& wanted, QSize minimum, const QMargins& frame,
                        const QRect& available) {
    const QSize frameExtra(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize size = wanted.size.boundedTo(available.size() - frameExtra).expandedTo(minimum);
    return {clampOnto(wanted.framePosition, size + frameExtra, available), size};
}

WindowGeometry restored(const WindowGeometry& saved, QSize minimum, const QMargins& frame,
                        const QRect& available, int copy) {
    const int offset = std::max(0, copy) * kCopyStep;
    return onScreen({saved.framePosition + QPoint(offset, offset), saved.size}, minimum, frame,
                    available);
}

QRect besideMainWindow(const BesideRequest& r) {
    const QRect& main = r.main;
    QSize size = r.window;
    const QRect& room = r.available;
    const int gap = kBesideGap;

    // Beside the main window, each with the window moved along that side onto the screen.
    struct Beside {
        std::optional<Side> side;
        QPoint at;
    };
    const int besideY = clampStart(main.top(), size.height(), room.top(), room.y() + room.height());
    const int besideX = clampStart(main.left(), size.width(), room.left(), room.x() + room.width());
    const Beside besides[] = {
        {Side::Left, QPoint(main.left() - gap - size.width(), besideY)},
        {Side::Right, QPoint(main.x() + main.width() + gap, besideY)},
        {std::nullopt, QPoint(besideX, main.y() + main.height() + gap)},
        {std::nullopt, QPoint(besideX, main.top() - gap - size.height())},
    };
    for (const Beside& b : besides) {
        if (b.side.has_value() && b.side == r.taken) continue;
        if (room.contains(QRect(b.at, size))) return QRect(b.at, size);
    }
    // Below or above it, shorter but no shorter than its minimum, rather than over it.
    const int bandBelow = room.y() + room.height() - (main.y() + main.height() + gap);
    const int bandAbove = main.top() - gap - room.top();
    for (const int band : {bandBelow, bandAbove}) {
        if (band < r.minimumHeight) continue;
        const QSize shorter(size.width(), band);
        const QPoint at(besideX, band == bandBelow ? main.y() + main.height() + gap : room.top());
        if (room.contains(QRect(at, shorter))) return QRect(at, shorter);
    }

    // No room: a window taller than the screen's band above or below the part to keep clear
    // gives up height, down to its minimum, to fit into the larger band.
    const QRect& clear = r.keepClear;
    const int above = clear.top() - room.top();
    const int below = room.y() + room.height() - (clear.y() + clear.height());
    const int band = std::max(above, below);
    if (size.height() > band && band >= r.minimumHeight) size.setHeight(band);

    // Then every corner the window can take against the screen's edges, the main window's
    // edges and the edges of the part to keep clear, and the one that hides least.
    const int xs[] = {room.left(), room.x() + room.width() - size.width(), main.left(),
                      main.x() + main.width() - size.width()};
    const int ys[] = {room.top(),
                      room.y() + room.height() - size.height(),
                      main.top(),
                      main.y() + main.height() - size.height(),
                      clear.top() - size.height(),
                      clear.y() + clear.height()};
    // The other window's side of the screen counts after the part to keep clear.
    QRect takenArea;
    if (r.taken == Side::Right)
        takenArea = QRect(QPoint(main.x() + main.width(), room.top()), room.bottomRight());
    else if (r.taken == Side::Left)
        takenArea = QRect(room.topLeft(), QPoint(main.left() - 1, room.bottom()));
    struct Cost {
        qint64 clear, taken, main;
        auto operator<=>(const Cost&) const = default;
    };
    QPoint best;
    std::optional<Cost> bestCost;
    for (int y : ys) {
        for (int x : xs) {
            const QPoint at = clampOnto(QPoint(x, y), size, room);
            const QRect placed(at, size);
            const Cost cost{overlap(placed, clear), overlap(placed, takenArea),
                            overlap(placed, main)};
            if (!bestCost || cost < *bestCost) {
                bestCost = cost;
                best = at;
            }
        }
    }
    return QRect(best, size);
}

}  // namespace zarvo::placement
