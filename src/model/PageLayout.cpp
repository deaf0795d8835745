#include "model/PageLayout.h"

namespace zarvo {

PagedLines layOutPages(const std::vector<PageBlock>& blocks, qreal pageHeight) {
    PagedLines out;
    int page = 0;
    qreal y = 0;
    const auto newPage = [&] {
        ++page;
        y = 0;
    };
    const auto place = [&](size_t block, const QString& text, qreal height) {
        out.lines.push_back({block, text, page, y, height});
        y += height;
    };
    for (size_t b = 0; b < blocks.size(); ++b) {
        const PageBlock& block = blocks[b];
        const qreal h = block.lineHeight;
        const qreal total = h * static_cast<qreal>(block.lines.size());
        // A block that fits on a page is not split: it moves to the next one whole. A longer
        // one starts here when one of its lines still fits.
        if (y > 0 && y + total > pageHeight && (total <= pageHeight || y + h > pageHeight))
            newPage();
        for (qsizetype i = 0; i < block.lines.size(); ++i) {
            if (y > 0 && y + h > pageHeight) {
                newPage();
                if (!block.continuation.isEmpty()) place(b, block.continuation, h);
            }
            place(b, block.lines[i], h);
        }
        y += block.gapAfter;
    }
    out.pages = page + 1;
    return out;
}

}  // namespace zarvo
