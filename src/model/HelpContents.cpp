/*
 * Collects a help document's headings and finds a term in its text. searchHelp takes the list
 * helpHeadings made from the same document and relies on its rising positions to place each hit in
 * a section.
 */
#include "model/HelpContents.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace zarvo {

namespace {
constexpr int kExcerptContext = 24;  // characters shown on either side of a hit

QString excerptAround(const QTextBlock& block, int offset, int length) {
    const QString text = block.text();
    // With offset 30, length 4 and a text of 100 characters, start is 6 and end 58, so both sides
    // get an ellipsis.
    const int start = qMax(0, offset - kExcerptContext);
    const int end = qMin(int(text.size()), offset + length + kExcerptContext);
    QString excerpt = text.mid(start, end - start).simplified();
    if (start > 0) excerpt.prepend(QStringLiteral("…"));
    if (end < text.size()) excerpt.append(QStringLiteral("…"));
    return excerpt;
}
}  // namespace

QList<HelpHeading> helpHeadings(const QTextDocument& document, int maxLevel) {
    QList<HelpHeading> headings;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        const QString title = b.text().simplified();
        if (level >= 1 && level <= maxLevel && !title.isEmpty())
            headings.append(HelpHeading{level, title, b.position()});
    }
    return headings;
}

QList<HelpHit> searchHelp(const QTextDocument& document, const QList<HelpHeading>& headings,
                          const QString& term) {
    QList<HelpHit> hits;
    const QString wanted = term.trimmed();
    if (wanted.isEmpty()) return hits;
    // Each search resumes at the end of the last hit, so hits do not overlap: "aa" in "aaaa" is
    // found twice.
    for (QTextCursor found = document.find(wanted, 0); !found.isNull();
         found = document.find(wanted, found)) {
        HelpHit hit;
        hit.position = found.selectionStart();
        hit.length = found.selectionEnd() - found.selectionStart();
        // The last heading at or before the hit wins, so a hit inside a heading's own text belongs
        // to that heading.
        for (int i = 0; i < headings.size() && headings[i].position <= hit.position; ++i)
            hit.heading = i;
        const QTextBlock block = document.findBlock(hit.position);
        // Positions count from the document's start, while the excerpt needs an offset within the
        // block.
        hit.excerpt = excerptAround(block, hit.position - block.position(), hit.length);
        hits.append(hit);
    }
    return hits;
}

}  // namespace zarvo
