#pragma once

#include "model/TableFile.h"

#include <QByteArray>
#include <QString>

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

// Reads the document: each table with the table reader and the grid's rules (checkTableRows),
// each name with the name dialog's rules (not empty, one path component, not twice in the
// document). The line of every problem counts in the whole document.
AllTablesContent decodeAllTablesJson(const QByteArray& bytes);

}  // namespace zarvo
