/*
 * Wraps the sheet's lines to the page width, places them on pages and paints them into a PDF.
 * writeSiteSheetPdf sets up the page, paintSiteSheet takes its size from the device and keeps room
 * for the footer, and layOutSiteSheet returns the placed lines that the painting walks through.
 * Layout and painting have to use the same device and fonts, since the positions computed by one
 * are used as they stand by the other.
 */
#include "model/SiteSheetPdf.h"

#include "common/WriteFailure.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

#include <vector>

namespace zarvo {

namespace {

constexpr int kResolution = 300;  // dots per inch of the PDF's coordinates

QString pageText(int page, int pages) {
    return QCoreApplication::translate("SiteSheet", "第 %1 页，共 %2 页").arg(page).arg(pages);
}

// The lines text takes in font on device when wrapped to width: at word boundaries where it
// has them, anywhere in a long path or a run of Chinese.
QStringList wrapped(const QString& text, const QFont& font, qreal width, QPaintDevice* device) {
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text this line takes, so it must be set before the next
        // createLine, which starts where this line ended.
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // The result has at least one line, so an empty text still takes up its line height on the
    // page.
    if (lines.isEmpty()) lines << QString();
    return lines;
}

}  // namespace

PagedLines layOutSiteSheet(const SiteSheet& sheet, QPaintDevice& device, qreal width,
                           qreal pageHeight) {
    const SiteSheetFonts fonts;
    const auto block = [&](const QString& text, const QFont& font, qreal gapLines) {
        const qreal h = QFontMetricsF(font, &device).lineSpacing();
        return PageBlock{wrapped(text, font, width, &device), h, h * gapLines, {}};
    };
    std::vector<PageBlock> blocks;
    blocks.push_back(block(sheet.title, fonts.heading, 0.5));
    for (const QString& line : sheet.headingLines) blocks.push_back(block(line, fonts.body, 0));
    // One full body line separates the heading from the callers. Without heading lines the last
    // block is the title, and this replaces its half-line gap.
    blocks.back().gapAfter = blocks.back().lineHeight;
    for (qsizetype i = 0; i < sheet.callerLines.size(); ++i) {
        blocks.push_back(block(sheet.callerLines[i], fonts.body, 0.25));
        // value(i) yields an empty string when there are fewer continuations than caller lines,
        // where operator[] would read past the end.
        blocks.back().continuation = sheet.callerContinuations.value(i);
    }
    return layOutPages(blocks, pageHeight);
}

SiteSheetFonts::SiteSheetFonts() : body(kSiteSheetFont), heading(kSiteSheetFont) {
    // Sizes in points follow the device's resolution: 10 points at 300 dots per inch are about 42
    // dots.
    body.setPointSizeF(10);
    heading.setPointSizeF(16);
    heading.setBold(true);
}

int paintSiteSheet(const SiteSheet& sheet, QPagedPaintDevice& device) {
    QPainter painter(&device);
    // In the device's own dots, the unit the fonts are measured in. A4 with 15 mm margins at 300
    // dots per inch is about 2126 dots wide.
    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const qreal width = page.width();
    const SiteSheetFonts fonts;
    // The footer's two lines lie below the text area: nothing is printed over them.
    const qreal footer = QFontMetricsF(fonts.body, &device).lineSpacing() * 2;
    const qreal usable = page.height() - footer;
    const PagedLines laid = layOutSiteSheet(sheet, device, width, usable);

    const auto drawFooter = [&](int number) {
        painter.setFont(fonts.body);
        painter.drawText(QRectF(0, usable, width, footer), Qt::AlignHCenter | Qt::AlignBottom,
                         pageText(number, laid.pages));
    };
    // The painter's origin is the paint rectangle's corner. Block 0 is the title.
    int drawn = 0;
    for (const PlacedLine& line : laid.lines) {
        // Pages count from 0, footers from 1. A page's footer has to be drawn before newPage, as a
        // finished page can't be painted again: the first line of page 1 draws footer 1, then
        // starts the new page.
        while (drawn < line.page) {
            drawFooter(drawn + 1);
            device.newPage();
            ++drawn;
        }
        const QFont& font = line.block == 0 ? fonts.heading : fonts.body;
        painter.setFont(font);
        // drawText takes the baseline, so the ascent is added to the line's top; without it the
        // text would sit too high.
        painter.drawText(QPointF(0, line.top + QFontMetricsF(font, &device).ascent()), line.text);
    }
    // The loop draws a footer only when a later page follows, so the last page gets its own here.
    drawFooter(laid.pages);
    return laid.pages;
}

QString writeSiteSheetPdf(const SiteSheet& sheet, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return writeFailureCause(path, 0, file.errorString());
    {
        // The inner block ends the writer's life before the flush and commit below, so the PDF is
        // complete when the file is put in place.
        QPdfWriter writer(&file);
        writer.setResolution(kResolution);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(sheet.title);
        writer.setCreator(QStringLiteral("Zarvo"));
        paintSiteSheet(sheet, writer);
    }
    // A failed flush skips the commit, and the file object then discards what was written, leaving
    // an existing file at path as it was.
    if (!file.flush() || !file.commit()) return writeFailureCause(path, 0, file.errorString());
    return {};
}

}  // namespace zarvo
