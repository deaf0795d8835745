#pragma once

#include "model/TableFile.h"
#include "model/TableJson.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace zarvo {

inline const QString kAllTablesJsonFormat = QStringLiteral("zarvo-all");
inline constexpr int kAllTablesJsonVersion = 1;

// One configuration file of a backup of every file: its name and its rows (FileName empty).
struct NamedTable {
    QString name;
    std::vector<RelationRow> rows;

    bool operator==(const NamedTable&) const = default;
};

// What a backup of every file holds. problems lists every fault found, each naming its file
// where it belongs to one; the tables are only to be used when there is none.
struct AllTablesContent {
    std::vector<NamedTable> tables;
    std::vector<TableFileProblem> problems;

    bool ok() const { return problems.empty(); }
};

// Every configuration file in one document: {"format": "zarvo-all", "version": 1, "files":
// [{"name": ..., "table": <the table's own JSON form (TableJson), without parameters>}, ...]}.
// Each table is written exactly as its own export writes it, indented, so the same files
// always give the same bytes.
QByteArray encodeAllTablesJson(const std::vector<NamedTable>& tables);

// The same document written a piece at a time: head(), then for each file beginTable(), its
// rows in table order and endTable(), then tail().
class AllTablesJsonWriter {
public:
    QByteArray head() const;
    QByteArray beginTable(const QString& name);
    QByteArray row(const RelationRow& row);
    QByteArray endTable();
    QByteArray tail() const;

private:
    TableJsonWriter m_table;
    qint64 m_tables = 0;  // begun so far
};

// Reads the document: each table with the table reader and the grid's rules (readTableRows),
// each name with the name dialog's rules (not empty, one path component, not twice in the
// document). The line of every problem counts in the whole document.
AllTablesContent decodeAllTablesJson(const QByteArray& bytes);

// What reading such a document a table at a time found besides its rows.
struct AllTablesReading {
    int tables = 0;
    int rows = 0;                            // read, faulty or not
    std::vector<TableFileProblem> problems;  // in line order

    bool ok() const { return problems.empty(); }
};

// decodeAllTablesJson without keeping anything: onTable gets each file's name before its rows,
// onRow each of its rows (FileName empty) with its line in the document, also a faulty one.
// Only the document's outline is read as a whole; each table is read where it stands, so
// nothing beyond one row is held.
AllTablesReading readAllTablesJson(const QByteArray& bytes,
                                   const std::function<void(const QString& name)>& onTable,
                                   const TableRowSink& onRow);

}  // namespace zarvo
