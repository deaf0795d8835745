/*
 * Searches the table's rows as a ring, testing each at most once.
 */
#include "model/GridSearch.h"

#include "model/CorrespondenceTable.h"

namespace zarvo {

bool rowMatches(const GridRow& row, const QString& text) {
    const QString wanted = text.trimmed();
    if (wanted.isEmpty()) return true;
    return row.code.contains(wanted, Qt::CaseInsensitive) ||
           row.name.contains(wanted, Qt::CaseInsensitive);
}

int findNextRow(const CorrespondenceTable& table, int from, const QString& text) {
    const int rows = table.rows();
    if (rows == 0) return -1;
    // Starting from the last row makes step 1 land on row 0; with 5 rows and from 3 the order is
    // 4, 0, 1, 2, 3.
    if (!table.validRow(from)) from = rows - 1;
    for (int step = 1; step <= rows; ++step) {
        const int r = (from + step) % rows;
        if (rowMatches(table.row(r), text)) return r;
    }
    return -1;
}

}  // namespace zarvo
