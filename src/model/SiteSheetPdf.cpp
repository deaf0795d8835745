#include "model/SiteSheetPdf.h"

#include "common/WriteFailure.h"

#include <QCoreApplication>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <vector>

namespace zarvo {

namespace {

constexpr int kResolution = 300;  // dots per inch of the PDF's coordinates

struct Block {
    QString text;
    QFont font;
    qreal height = 0;
    qreal gapAfter = 0;
};

QString pageText(int page, int pages) {
    return QCoreApplication::translate("SiteSheet", "第 %1 页，共 %2 页").arg(page).arg(pages);
}

}  // namespace

int paintSiteSheet(const SiteSheet& sheet, QPagedPaintDevice& device) {
    QPainter painter(&device);
    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const qreal width = page.width();

    QFont body(kSiteSheetFont);
    body.setPointSizeF(10);
    QFont heading = body;
    heading.setPointSizeF(16);
    heading.setBold(true);

    const auto measure = [&](const QString& text, const QFont& font) {
        painter.setFont(font);
        return painter.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height();
    };
    std::vector<Block> blocks;
    blocks.push_back({sheet.title, heading, measure(sheet.title, heading), 0});
    blocks.back().gapAfter = blocks.back().height / 2;
    for (const QString& line : sheet.headingLines)
        blocks.push_back({line, body, measure(line, body), 0});
    blocks.back().gapAfter = blocks.back().height;
    for (const QString& line : sheet.callerLines) {
        const qreal h = measure(line, body);
        blocks.push_back({line, body, h, h / 4});
    }
    painter.setFont(body);
    const qreal footer = painter.fontMetrics().height() * 2;
    const qreal usable = page.height() - footer;

    // Where each block goes: its page (from 0) and its top.
    std::vector<std::pair<int, qreal>> places;
    int pageIndex = 0;
    qreal y = 0;
    for (const Block& b : blocks) {
        if (y > 0 && y + b.height > usable) {
            ++pageIndex;
            y = 0;
        }
        places.emplace_back(pageIndex, y);
        y += b.height + b.gapAfter;
    }
    const int pages = pageIndex + 1;

    // The painter's origin is the paint rectangle's corner.
    int drawn = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto& [onPage, top] = places[i];
        while (drawn < onPage) {
            painter.setFont(body);
            painter.drawText(QRectF(0, usable, width, footer), Qt::AlignHCenter | Qt::AlignBottom,
                             pageText(drawn + 1, pages));
            device.newPage();
            ++drawn;
        }
        painter.setFont(blocks[i].font);
        painter.drawText(QRectF(0, top, width, blocks[i].height), Qt::TextWordWrap, blocks[i].text);
    }
    painter.setFont(body);
    painter.drawText(QRectF(0, usable, width, footer), Qt::AlignHCenter | Qt::AlignBottom,
                     pageText(pages, pages));
    return pages;
}

QString writeSiteSheetPdf(const SiteSheet& sheet, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return writeFailureCause(path, 0, file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setResolution(kResolution);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(sheet.title);
        writer.setCreator(QStringLiteral("Zarvo"));
        paintSiteSheet(sheet, writer);
    }
    if (!file.flush() || !file.commit()) return writeFailureCause(path, 0, file.errorString());
    return {};
}

}  // namespace zarvo
