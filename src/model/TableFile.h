#pragma once

#include "common/RelationRow.h"
#include "common/SystemParameters.h"
#include "common/TrText.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace zarvo {

// The two formats a configuration file's table is exported to and imported from.
enum class TableFileFormat { Csv, Json };

// The format named by path's extension: ".csv" is CSV and ".json" JSON, in any case; nothing
// for any other name (a spreadsheet's own .xlsx, say), which is neither read nor written.
std::optional<TableFileFormat> tableFileFormatFor(const QString& path);

// Why path cannot be imported or exported: its extension is neither .csv nor .json.
QString unreadableTableFileMessage(const QString& path);
QString unwritableTableFileMessage(const QString& path);

// Save and open dialog filter of the table files.
inline constexpr TrText kTableFileFilter{
    "TableFile",
    QT_TRANSLATE_NOOP("TableFile",
                      "表格文件(*.csv *.json);;CSV文件(*.csv);;JSON文件(*.json);;所有文件(*)")};

// The largest table file an import reads.
inline constexpr qint64 kTableFileSizeLimit = 64 * 1024 * 1024;

// One fault of an imported file, at the line (counted from 1) where it was found.
struct TableFileProblem {
    int line = 0;
    QString text;

    bool operator==(const TableFileProblem&) const = default;
    // "第N行：text"; the text alone for line 0 (the file as a whole)
    QString message() const;
};

// Takes a row read from a table file, with the line (from 1) where it starts.
using TableRowSink = std::function<void(RelationRow&&, int line)>;

// What an imported file holds: its rows in file order (FileName left empty), the line of each
// row, and the system parameters when the format carries them. problems lists every fault
// found; the rows are only to be used when there is none.
struct TableFileContent {
    std::vector<RelationRow> rows;
    std::vector<int> rowLines;  // same size as rows
    std::optional<SystemParameters> parameters;
    std::vector<TableFileProblem> problems;

    bool ok() const { return problems.empty(); }
};

// The grid's rules over rows read from a file, each fault reported at its row's line: the code
// is five hexadecimal digits, the key one hexadecimal digit in either case (storedKey; each row
// is given its key in upper case) and unique within the code, the type and the display mode
// items of the grid's drop-downs, the display text and the cancel texts at most four GBK bytes.
// Appends to content.problems.
void checkTableRows(TableFileContent& content);

// The forms of the fields only the grid writes (rowFieldFaults), each fault reported at its
// row's line. Appends to content.problems.
void checkRowFields(TableFileContent& content);

// The grid's rules over rows read from a file one at a time: checkTableRows for one row (its
// key is given in upper case), and checkRowFields for one row.
class TableRowChecker {
public:
    TableRowChecker();
    void checkRules(RelationRow& row, int line, std::vector<TableFileProblem>& problems);
    static void checkForms(const RelationRow& row, int line,
                           std::vector<TableFileProblem>& problems);

private:
    QStringList m_types, m_modes;
    QSet<QString> m_seen;  // code and key of each row so far
};

// Bytes of a table file in the format of path. Without parameters a JSON file has none.
QByteArray encodeTableFile(TableFileFormat format, const std::vector<RelationRow>& rows,
                           const std::optional<SystemParameters>& parameters);

// Parses bytes in format and checks the rows (checkTableRows, checkRowFields); the problems in
// line order.
TableFileContent decodeTableFile(TableFileFormat format, const QByteArray& bytes);

// What a table file read a row at a time holds beyond its rows.
struct TableFileReading {
    int rows = 0;  // read, faulty or not
    std::optional<SystemParameters> parameters;
    std::vector<TableFileProblem> problems;  // in line order

    bool ok() const { return problems.empty(); }
};

// decodeTableFile without keeping the rows: each row, checked, goes to onRow (when given) with
// its line as it is read, also a faulty one; its faults are in the problems.
TableFileReading readTableRows(TableFileFormat format, const QByteArray& bytes,
                               const TableRowSink& onRow);

// A table file read without holding its bytes: each run of read hands over its rows with their
// lines (readTableCsv over a file's pieces).
struct TableFilePieces {
    std::function<void(const TableRowSink& onRow, std::vector<TableFileProblem>& problems)> read;
};
// readTableRows over a file read a piece at a time.
TableFileReading readTableRows(const TableFilePieces& file, const TableRowSink& onRow);
// The CSV file at path, read a piece at a time each time its rows are read; nothing, with one
// problem at line 0, when it cannot be (as readTableFileBytes), and a read that fails midway is
// one problem at line 0 too.
std::optional<TableFilePieces> openTableCsvFile(const QString& path,
                                                std::vector<TableFileProblem>& problems);

// The bytes of the table file at path (a regular file of at most kTableFileSizeLimit bytes
// with a table file's extension); nothing, with one problem at line 0, when it cannot be read.
std::optional<QByteArray> readTableFileBytes(const QString& path,
                                             std::vector<TableFileProblem>& problems);

// Reads path (a regular file of at most kTableFileSizeLimit bytes) and decodes it in the format
// its extension names. A file that cannot be read, or has no table file's extension, gives one
// problem at line 0.
TableFileContent readTableFile(const QString& path);

}  // namespace zarvo
