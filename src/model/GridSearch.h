#pragma once

#include <QString>

namespace zarvo {

class CorrespondenceTable;
struct GridRow;

// Whether row is one that a search for text finds: its caller code or its display text holds
// text, case ignored, surrounding blanks of text ignored. An empty text finds every row.
bool rowMatches(const GridRow& row, const QString& text);

// The first row after `from` that matches text, going round past the last row to the first;
// `from` itself comes last. -1 when no row matches. A `from` outside the table starts at row 0.
int findNextRow(const CorrespondenceTable& table, int from, const QString& text);

}  // namespace zarvo
