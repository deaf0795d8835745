#include "app/Artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace zarvo::artwork {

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

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace zarvo::artwork
