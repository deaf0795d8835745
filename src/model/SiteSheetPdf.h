#pragma once

#include "model/PageLayout.h"
#include "model/SiteSheet.h"

#include <QFont>
#include <QString>

class QPaintDevice;
class QPagedPaintDevice;

namespace zarvo {

// The family the sheet is set in: it covers Chinese and is embedded in the PDF.
inline const QString kSiteSheetFont = QStringLiteral("WenQuanYi Micro Hei");

// The fonts the sheet is set in: the title's and every other line's.
struct SiteSheetFonts {
    SiteSheetFonts();
    QFont body;
    QFont heading;
};

// The sheet's lines wrapped to width in the fonts measured on device, and laid out on pages
// whose text area is pageHeight high: block 0 is the title, then one block for each heading
// line, then one for each caller. A caller's entry stays on one page when it fits on one;
// a longer one is split, and the page that goes on with it opens with its continuation line.
PagedLines layOutSiteSheet(const SiteSheet& sheet, QPaintDevice& device, qreal width,
                           qreal pageHeight);

// Puts the sheet's lines on the device's pages as layOutSiteSheet lays them out above the
// footer, and "第 N 页，共 M 页" at the foot of every page. The device must be new (nothing painted
// yet). Needs a QGuiApplication. Returns the number of pages.
int paintSiteSheet(const SiteSheet& sheet, QPagedPaintDevice& device);

// Writes the sheet as an A4 PDF to path, whole or not at all (a file beside it, renamed into
// place). Empty on success, else why it failed in words (磁盘已满, ...).
QString writeSiteSheetPdf(const SiteSheet& sheet, const QString& path);

}  // namespace zarvo
