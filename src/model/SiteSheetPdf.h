#pragma once

#include "model/SiteSheet.h"

#include <QString>

class QPagedPaintDevice;

namespace zarvo {

// The family the sheet is set in: it covers Chinese and is embedded in the PDF.
inline const QString kSiteSheetFont = QStringLiteral("WenQuanYi Micro Hei");

// Puts the sheet's lines on the device's pages: the title and heading lines on the first page,
// the caller lines wrapped to the page width and never split across pages, and "第 N 页，共 M 页"
// at the foot of every page. The device must be new (nothing painted yet). Needs a
// QGuiApplication. Returns the number of pages.
int paintSiteSheet(const SiteSheet& sheet, QPagedPaintDevice& device);

// Writes the sheet as an A4 PDF to path, whole or not at all (a file beside it, renamed into
// place). Empty on success, else why it failed in words (磁盘已满, ...).
QString writeSiteSheetPdf(const SiteSheet& sheet, const QString& path);

}  // namespace zarvo
