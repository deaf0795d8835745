/*
 * Supplies the program's pictures: symbols and lights are drawn in code, while the program icon is
 * read from PNG resources. mediaPath and toolPath build a symbol as a path on a 16 by 16 grid and
 * hand it to a SymbolIconEngine, which colours and scales it at each paint, so one path serves any
 * size and palette. The program icon's engine puts off reading its files until a picture is
 * requested. The presence light and the marker triangle are plain pixmaps, rendered at once on a
 * transparent ground.
 */
#include "app/Artwork.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPalette>
#include <QRadialGradient>
#include <QTransform>

#include <utility>

namespace zarvo::artwork {

namespace {
// Drives both the sizes reported and the files loaded, so a size added here needs its own
// resource: 48 stands for ":/icons/48.png".
constexpr int kIconSizes[] = {16, 32, 48, 128, 256};

// The program's icon with its pictures read when a picture is first asked for: a window
// system that shows window icons asks when the window is created, one that does not never
// pays for them. The sizes are known without reading anything.
class ProgramIconEngine : public QIconEngine {
public:
    ProgramIconEngine() = default;
    // Used by clone(): pictures already loaded are passed on, while a null icon leaves the copy to
    // load them for itself.
    explicit ProgramIconEngine(QIcon loaded) : m_loaded(std::move(loaded)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        // The pictures are added with addPixmap's defaults, Normal and Off, so other combinations
        // have no sizes of their own to report.
        if (mode != QIcon::Normal || state != QIcon::Off) return sizes;
        for (int size : kIconSizes) sizes << QSize(size, size);
        return sizes;
    }
    QIconEngine* clone() const override { return new ProgramIconEngine(m_loaded); }
    QString key() const override { return QStringLiteral("ZarvoProgramIcon"); }
    // Answers without looking, because a test through icon() would read all the files and defeat
    // the delay.
    bool isNull() override { return false; }

private:
    // Loads the whole set at the first request and keeps it; a null m_loaded is the sign that
    // nothing has been read. A file that cannot be read yields a null pixmap, which addPixmap
    // ignores, so the remaining sizes still serve. If none can be read, m_loaded stays null and
    // the next call tries again.
    const QIcon& icon() {
        if (m_loaded.isNull()) {
            for (int size : kIconSizes)
                m_loaded.addPixmap(
                    QPixmap::fromImage(QImage(QStringLiteral(":/icons/%1.png").arg(size), "PNG")));
        }
        return m_loaded;
    }

    QIcon m_loaded;
};

// A symbol drawn as a filled path on a 16 by 16 grid in the button text's colour (greyed when
// disabled), scaled to the size asked for.
class SymbolIconEngine : public QIconEngine {
public:
    explicit SymbolIconEngine(QPainterPath path, QString key)
        : m_path(std::move(path)), m_key(std::move(key)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // Only Disabled has a look of its own; Active and Selected are drawn like Normal, and the
        // on/off state is ignored.
        const QPalette::ColorGroup group =
            mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
        // Being a qreal, side keeps the divisions below fractional. A rect of 24 by 20 gives side
        // 20, an offset of 2 across and 0 down, and a scale of 1.25, so the symbol stays square
        // and centred.
        const qreal side = qMin(rect.width(), rect.height());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.x() + (rect.width() - side) / 2,
                           rect.y() + (rect.height() - side) / 2);
        painter->scale(side / 16, side / 16);
        painter->setPen(Qt::NoPen);
        // The palette is read at each paint rather than stored, so an icon made earlier follows a
        // later change of colours.
        painter->setBrush(QGuiApplication::palette().color(group, QPalette::ButtonText));
        painter->drawPath(m_path);
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        // A new QPixmap starts with undefined contents, so it is cleared before the symbol is
        // painted over it.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(), size), mode, state);
        return pm;
    }
    QIconEngine* clone() const override { return new SymbolIconEngine(m_path, m_key); }
    QString key() const override { return m_key; }

private:
    QPainterPath m_path;
    // Names the family, not the symbol: all media icons share one key and all tool icons another,
    // so it cannot tell two symbols apart.
    QString m_key;
};

QPainterPath mediaPath(Media media) {
    QPainterPath path;
    // The upright edge stands at `left` and the tip at `right`, halfway down at y 8. Passing the
    // larger x first turns the triangle round: triangle(8, 2) points left, as Backward needs.
    const auto triangle = [&path](qreal left, qreal right) {
        path.moveTo(left, 3);
        path.lineTo(right, 8);
        path.lineTo(left, 13);
        path.closeSubpath();
    };
    switch (media) {
        case Media::Play:
            triangle(5, 13);
            break;
        case Media::Pause:
            path.addRect(4, 3, 3, 10);
            path.addRect(9, 3, 3, 10);
            break;
        case Media::Forward:
            triangle(2, 8);
            triangle(8, 14);
            break;
        case Media::Backward:
            triangle(8, 2);
            triangle(14, 8);
            break;
        case Media::Stop:
            path.addRect(4, 4, 8, 8);
            break;
    }
    return path;
}

// Lines of width 1.5 made into an area, so that outlines and shapes fill alike.
QPainterPath outline(const QPainterPath& lines) {
    QPainterPathStroker stroker;
    stroker.setWidth(1.5);
    // Mitred joins keep corners sharp, and flat caps end an open line exactly at its last point.
    // The line's width falls half on each side, so shapes need a margin of 0.75 to stay inside the
    // grid: an edge at x 1.5 covers 0.75 to 2.25.
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setCapStyle(Qt::FlatCap);
    return stroker.createStroke(lines);
}

// A vertical arrow from y `from` to y `to` at x 8, its head at `to`.
QPainterPath verticalArrow(qreal from, qreal to) {
    // The head is 4 long, and the sign steps back from the tip towards the shaft. From 0.5 to 10
    // the shaft ends at 6; from 10 to 0.5 it ends at 4.5.
    const qreal head = to > from ? -4 : 4;
    QPainterPath path;
    const qreal shaftEnd = to + head;
    // qMin and qMax put the upper corner first, so the rectangle has a positive height for both
    // directions.
    path.addRect(QRectF(QPointF(7, qMin(from, shaftEnd)), QPointF(9, qMax(from, shaftEnd))));
    path.moveTo(3.5, shaftEnd);
    path.lineTo(12.5, shaftEnd);
    path.lineTo(8, to);
    path.closeSubpath();
    return path;
}

// The host: a box along the bottom with a light on its front.
QPainterPath hostBox() {
    QPainterPath box;
    box.addRect(QRectF(1.5, 11, 13, 4));
    QPainterPath path = outline(box);
    // The light lies clear of the frame, whose inner edge runs from 2.25 to 13.75 across and 11.75
    // to 14.25 down, so it shows as a separate spot.
    path.addRect(QRectF(11, 12.5, 2, 1));
    return path;
}

// A turning arrow for undo (pointing left) or redo (mirrored).
QPainterPath turnArrow(bool redo) {
    QPainterPath arc;
    arc.moveTo(4, 7);
    arc.cubicTo(8, 3, 14, 5, 13, 10);
    arc.cubicTo(12.5, 12, 11, 13, 9, 13);
    QPainterPath path = outline(arc);
    path.moveTo(1.5, 7.5);
    path.lineTo(6.5, 3);
    path.lineTo(6.5, 10);
    path.closeSubpath();
    // The head covers the start of the arc at (4, 7); the default odd-even rule would leave that
    // overlap unfilled.
    path.setFillRule(Qt::WindingFill);
    // Maps x to 16 - x, a mirror about the grid's middle: the tip moves from 1.5 to 14.5 while y
    // stays.
    if (redo) path = QTransform(-1, 0, 0, 1, 16, 0).map(path);
    return path;
}

QPainterPath toolPath(Tool tool) {
    QPainterPath path;
    // addPath brings in elements but not their fill rule, so the rule is set on the receiving
    // path. It lets overlapping parts, such as the ring and handle of the magnifier, merge instead
    // of cancelling out.
    path.setFillRule(Qt::WindingFill);
    switch (tool) {
        case Tool::New: {
            QPainterPath page;
            page.moveTo(3, 1.5);
            page.lineTo(10, 1.5);
            page.lineTo(13, 4.5);
            page.lineTo(13, 14.5);
            page.lineTo(3, 14.5);
            page.closeSubpath();
            // A second, open line draws the folded corner inside the page's cut-off one.
            page.moveTo(10, 1.5);
            page.lineTo(10, 4.5);
            page.lineTo(13, 4.5);
            path.addPath(outline(page));
            break;
        }
        case Tool::Open: {
            QPainterPath folder;
            folder.moveTo(1.5, 3);
            folder.lineTo(6, 3);
            folder.lineTo(7.5, 4.5);
            folder.lineTo(14.5, 4.5);
            folder.lineTo(14.5, 13.5);
            folder.lineTo(1.5, 13.5);
            folder.closeSubpath();
            path.addPath(outline(folder));
            path.addRect(QRectF(1.5, 6.5, 13, 1.5));
            break;
        }
        case Tool::Learn: {
            // A caller sending: a dot and two waves.
            path.addEllipse(QPointF(4, 12), 2, 2);
            // Both rectangles are centred on the dot at (4, 12), so the waves spread from it with
            // radii of 5 by 9 and 9 by 13. The sweep from 0 to 90 degrees runs from the right to
            // the top. arcMoveTo comes first because arcTo would otherwise join the arc to the
            // current point with a line.
            QPainterPath waves;
            waves.arcMoveTo(QRectF(-1, 3, 10, 18), 0);
            waves.arcTo(QRectF(-1, 3, 10, 18), 0, 90);
            waves.arcMoveTo(QRectF(-5, -1, 18, 26), 0);
            waves.arcTo(QRectF(-5, -1, 18, 26), 0, 90);
            path.addPath(outline(waves));
            break;
        }
        case Tool::SetRow: {
            // A row of the table ticked.
            QPainterPath row;
            row.addRect(QRectF(1.5, 9.5, 13, 5));
            path.addPath(outline(row));
            QPainterPath tick;
            tick.moveTo(3, 4.5);
            tick.lineTo(6, 7.5);
            tick.lineTo(12, 1.5);
            path.addPath(outline(tick));
            break;
        }
        case Tool::ToHost:
            path.addPath(hostBox());
            // The tip at y 10 stops just above the box, whose outline begins at 10.25.
            path.addPath(verticalArrow(0.5, 10));
            break;
        case Tool::FromHost:
            path.addPath(hostBox());
            path.addPath(verticalArrow(10, 0.5));
            break;
        case Tool::Check: {
            QPainterPath glass;
            glass.addEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
            // The circle's edge lies at about 9.68 on this diagonal, so the handle starts within
            // the ring's thickness and leaves no gap.
            glass.moveTo(9.8, 9.8);
            glass.lineTo(14.5, 14.5);
            path.addPath(outline(glass));
            break;
        }
        case Tool::Undo:
        case Tool::Redo:
            path.addPath(turnArrow(tool == Tool::Redo));
            break;
    }
    return path;
}
}  // namespace

QPixmap presenceBitmap(int id, const QSize& size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Any other identifier gets the look of a missing host.
    const bool found = id == kHostFoundBitmap;
    const QColor centre = found ? QColor(120, 235, 120) : QColor(235, 110, 100);
    const QColor rim = found ? QColor(20, 140, 40) : QColor(120, 120, 120);
    // Taking 2 off the smaller side leaves a pixel all round for the outer half of the 1.2 wide
    // rim. A size of 32 by 20 gives a diameter of 18 placed at (7, 1).
    const int d = qMin(size.width(), size.height()) - 2;
    const QRectF r((size.width() - d) / 2.0, (size.height() - d) / 2.0, d, d);
    // The bright point sits up and left of the middle to suggest a ball. With d 18 it moves by 3
    // each way and the radius is 11.25; the lower right edge lies farther off than that and takes
    // the last, darkest colour.
    QRadialGradient g(r.center() - QPointF(d / 6.0, d / 6.0), d / 1.6);
    g.setColorAt(0, centre.lighter(130));
    g.setColorAt(0.6, centre);
    g.setColorAt(1, centre.darker(150));
    p.setBrush(g);
    p.setPen(QPen(rim, 1.2));
    p.drawEllipse(r);
    return pm;
}

QPixmap markerTriangle(int index) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Index 0 is blue and any other value red.
    const QColor fill = index == 0 ? QColor(30, 90, 220) : QColor(220, 30, 30);
    QPainterPath path;
    path.moveTo(4, 2);
    path.lineTo(13, 8);
    path.lineTo(4, 14);
    path.closeSubpath();
    p.setPen(QPen(fill.darker(140), 1));
    p.setBrush(fill);
    p.drawPath(path);
    return pm;
}

QIcon mediaIcon(Media media) {
    // The QIcon takes ownership of the engine, so nothing here deletes it.
    return QIcon(new SymbolIconEngine(mediaPath(media), QStringLiteral("ZarvoMediaIcon")));
}

QIcon toolIcon(Tool tool) {
    return QIcon(new SymbolIconEngine(toolPath(tool), QStringLiteral("ZarvoToolIcon")));
}

QIcon programIcon() {
    return QIcon(new ProgramIconEngine);
}

}  // namespace zarvo::artwork
