/*
 * Copies a statement's whole result into memory as text and serves it row by row. open() fills the
 * names, then the index built from them, then the rows; next() and field() work on these copies
 * alone. A failed open() leaves its reason in the error text until the next open() or close().
 */
#include "store/RowQuery.h"

#include "store/Statement.h"

namespace zarvo {

bool RowQuery::open(Statement& statement, const QStringList& binds) {
    close();
    if (!statement.isValid()) {
        m_error = QStringLiteral("statement not prepared");
        return false;
    }
    if (!statement.bindAll(binds)) {
        m_error = QStringLiteral("cannot bind the values");
        // Earlier texts may already be bound when a later one fails; reset clears them.
        statement.reset();
        return false;
    }
    const int columns = statement.columnCount();
    for (int c = 0; c < columns; ++c) m_names << statement.columnName(c);
    // Of two equal names the first column wins, as a lookup by name finds it first.
    for (int c = columns - 1; c >= 0; --c) m_index.insert(m_names[c].toLower(), c);

    Statement::Step s;
    while ((s = statement.step()) == Statement::Step::Row) {
        std::vector<QString> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) row.push_back(statement.columnText(c));
        m_rows.push_back(std::move(row));
    }
    if (s == Statement::Step::Error) m_error = statement.errorMessage();
    statement.reset();
    if (s == Statement::Step::Error) {
        // A failing query yields an empty result rather than half of one.
        m_rows.clear();
        return false;
    }
    m_open = true;
    return true;
}

void RowQuery::close() {
    m_names.clear();
    m_index.clear();
    m_rows.clear();
    m_pos = 0;
    m_open = false;
    m_error.clear();
}

void RowQuery::next() {
    // With 2 rows m_pos runs 0, 1, 2 and stays at 2, where atEnd() holds.
    if (m_pos < m_rows.size()) ++m_pos;
}

QString RowQuery::field(const QString& column) const {
    return field(columnIndex(column));
}

QString RowQuery::field(int column) const {
    // atEnd() comes first, as m_rows[m_pos] is out of range past the last row; a -1 from
    // columnIndex() ends here too.
    if (atEnd() || column < 0 || column >= static_cast<int>(m_rows[m_pos].size())) return {};
    return m_rows[m_pos][column];
}

int RowQuery::columnIndex(const QString& column) const {
    return m_index.value(column.toLower(), -1);
}

}  // namespace zarvo
