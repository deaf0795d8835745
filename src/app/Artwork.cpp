#include "app/Artwork.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRadialGradient>

#include <utility>

namespace zarvo::artwork {

namespace {
constexpr int kIconSizes[] = {16, 32, 48, 128, 256};

// The program's icon with its pictures read when a picture is first asked for: a window
// system that shows window icons asks when the window is created, one that does not never
// pays for them. The sizes are known without reading anything.
class ProgramIconEngine : public QIconEngine {
public:
    ProgramIconEngine() = default;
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
        if (mode != QIcon::Normal || state != QIcon::Off) return sizes;
        for (int size : kIconSizes) sizes << QSize(size, size);
        return sizes;
    }
    QIconEngine* clone() const override { return new ProgramIconEngine(m_loaded); }
    QString key() const override { return QStringLiteral("ZarvoProgramIcon"); }
    bool isNull() override { return false; }

private:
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

// A media symbol drawn as a path on a 16 by 16 grid, scaled to the size asked for.
class MediaIconEngine : public QIconEngine {
public:
    explicit MediaIconEngine(Media media) : m_media(media) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const QPalette::ColorGroup group =
            mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
        const qreal side = qMin(rect.width(), rect.height());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.x() + (rect.width() - side) / 2,
                           rect.y() + (rect.height() - side) / 2);
        painter->scale(side / 16, side / 16);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QGuiApplication::palette().color(group, QPalette::ButtonText));
        painter->drawPath(path());
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(), size), mode, state);
        return pm;
    }
    QIconEngine* clone() const override { return new MediaIconEngine(m_media); }
    QString key() const override { return QStringLiteral("ZarvoMediaIcon"); }

private:
    QPainterPath path() const {
        QPainterPath path;
        const auto triangle = [&path](qreal left, qreal right) {
            path.moveTo(left, 3);
            path.lineTo(right, 8);
            path.lineTo(left, 13);
            path.closeSubpath();
        };
        switch (m_media) {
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

    Media m_media;
};
}  // namespace

QPixmap presenceBitmap(int id, const QSize& size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const bool found = id == kHostFoundBitmap;
    const QColor centre = found ? QColor(120, 235, 120) : QColor(235, 110, 100);
    const QColor rim = found ? QColor(20, 140, 40) : QColor(120, 120, 120);
    const int d = qMin(size.width(), size.height()) - 2;
    const QRectF r((size.width() - d) / 2.0, (size.height() - d) / 2.0, d, d);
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
    return QIcon(new MediaIconEngine(media));
}

QIcon programIcon() {
    return QIcon(new ProgramIconEngine);
}

}  // namespace zarvo::artwork
