#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace zarvo {

// One piece of a printed document, measured and wrapped already: its lines, each lineHeight
// high, and the space after it. A block that fits on a page is kept on one page. A longer one
// starts where it stands and is split at line boundaries; each later page it reaches opens
// with its continuation line (when it has one), so that a reader knows whose lines follow.
struct PageBlock {
    QStringList lines;
    qreal lineHeight = 0;
    qreal gapAfter = 0;
    QString continuation;
};

// One line as it lands: the block it belongs to, its text, its page (from 0) and its top from
// the page's top.
struct PlacedLine {
    size_t block = 0;
    QString text;
    int page = 0;
    qreal top = 0;
    qreal height = 0;

    qreal bottom() const { return top + height; }
    bool operator==(const PlacedLine&) const = default;
};

struct PagedLines {
    std::vector<PlacedLine> lines;
    int pages = 1;
};

// Lays the blocks out in order on pages whose text area is pageHeight high (the footer lies
// below it): no line's bottom passes pageHeight, unless a page is too small for a line, or for
// a continuation line and one more.
PagedLines layOutPages(const std::vector<PageBlock>& blocks, qreal pageHeight);

}  // namespace zarvo
