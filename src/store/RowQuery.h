#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace zarvo {

class Statement;

// The shared query result: a cursor over the rows of the last query opened. The rows are read
// out when the query is opened and the statement is reset at once, so the result can go back to
// its first row and no read lock is held while a caller walks it (the name dialog's connection
// can write meanwhile).
class RowQuery {
public:
    // Closes the previous result, binds the texts to parameters 1..n and runs the statement.
    // False (and an empty result) when the statement fails.
    bool open(Statement& statement, const QStringList& binds = {});
    void close();
    bool isOpen() const { return m_open; }

    // True when no current row is left, also right after opening an empty result.
    bool atEnd() const { return m_pos >= m_rows.size(); }
    void next();
    void first() { m_pos = 0; }
    int count() const { return static_cast<int>(m_rows.size()); }

    // The current row's value of a column, the name matched without regard to case. NULL, an
    // unknown column or no current row give "".
    QString field(const QString& column) const;
    QString field(int column) const;
    int columnIndex(const QString& column) const;  // -1 when unknown
    QStringList columnNames() const { return m_names; }

    QString errorMessage() const { return m_error; }

private:
    QStringList m_names;
    QHash<QString, int> m_index;  // lower-case name -> column
    std::vector<std::vector<QString>> m_rows;
    size_t m_pos = 0;
    bool m_open = false;
    QString m_error;
};

}  // namespace zarvo
