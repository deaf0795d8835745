#pragma once

#include "model/TableFile.h"

#include <QByteArray>
#include <QJsonObject>

#include <optional>
#include <vector>

namespace zarvo {

inline const QString kTableJsonFormat = QStringLiteral("zarvo-table");
inline constexpr int kTableJsonVersion = 1;

// The JSON form of a table: {"format": "zarvo-table", "version": 1, "parameters": {...},
// "rows": [...]}, one row object per line, keys in a fixed order and no time of any kind, so
// the same table always gives the same bytes. The parameters are the five the host keeps
// (sound, time, num, pause, voice); "parameters" is left out when there are none.
QByteArray encodeTableJson(const std::vector<RelationRow>& rows,
                           const std::optional<SystemParameters>& parameters);

// The JSON form written a row at a time: the head, each row in table order, the tail.
class TableJsonWriter {
public:
    QByteArray head(const std::optional<SystemParameters>& parameters) const;
    QByteArray row(const RelationRow& row);
    QByteArray tail() const;

private:
    qint64 m_rows = 0;  // written so far
};

// Reads the JSON form. A syntax error, another format or version, a missing or mistyped member
// or a parameter out of the parameter dialog's range is reported with its line. The rows are
// not checked against the grid's rules (checkTableRows).
TableFileContent decodeTableJson(const QByteArray& bytes);
// The same, each row handed to onRow with its line as it ends (RapidJSON's SAX reader; none is
// kept), and the parameters to *parameters. False when the document as a whole is refused (its
// syntax, format, version or rows member): its rows are then not to be counted, not even as
// faulty ones.
bool readTableJson(const QByteArray& bytes, const TableRowSink& onRow,
                   std::vector<TableFileProblem>& problems,
                   std::optional<SystemParameters>* parameters);

// text as a JSON string, escaped as the table's own texts are (quote, backslash, control
// characters, lone surrogates, the byte order mark and noncharacters), so that any text reads
// back unchanged.
QByteArray jsonText(const QString& text);

// The line (from 1) of byte offset in a document.
int jsonLineAt(const QByteArray& bytes, qsizetype offset);
// The top-level object of a JSON document whose "format" is `format`. Nothing, with one problem
// appended (a syntax error at its line, or `notThisFormat` at line 1), for anything else.
std::optional<QJsonObject> openJsonOfFormat(const QByteArray& bytes, const QString& format,
                                            const QString& notThisFormat,
                                            std::vector<TableFileProblem>* problems);

}  // namespace zarvo
