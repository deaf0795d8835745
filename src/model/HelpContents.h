#pragma once

#include <QList>
#include <QString>

class QTextDocument;

namespace zarvo {

// The help window's logic over the document it shows: the table of contents built from the
// document's headings, and the search through its text.
struct HelpHeading {
    int level = 0;  // 1 for <h1>, 2 for <h2>, 3 for <h3>
    QString title;
    int position = 0;  // where the heading starts in the document
};

struct HelpHit {
    int position = 0;  // where the found text starts in the document
    int length = 0;
    int heading = -1;  // index of the section it lies in, -1 before the first heading
    QString excerpt;   // the text around it, on one line
};

// Headings of levels 1 to maxLevel, in document order.
QList<HelpHeading> helpHeadings(const QTextDocument& document, int maxLevel = 3);

// Every place the term occurs, ignoring case, in document order; nothing for a blank term.
QList<HelpHit> searchHelp(const QTextDocument& document, const QList<HelpHeading>& headings,
                          const QString& term);

}  // namespace zarvo
