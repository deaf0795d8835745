#pragma once

#include "model/TableFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <functional>

#include <vector>

namespace zarvo {

// The CSV form of a table: UTF-8 with a byte order mark, lines ending in CR LF, a heading line
// and one line per row in table order. 22 columns: the 13 grid headings (编号 counts the rows
// from 1 and is ignored on import), then the voice paths 提示音, 语音1..语音8. A field holding a
// comma, a quote, a line break or a space at either end is quoted, so a spreadsheet keeps it.
// A text that begins with =, +, -, @, a tab, a carriage return or an apostrophe is written
// after an apostrophe, so that a spreadsheet shows it as a text and evaluates nothing. Codes,
// keys, display texts and cancel texts, and any other text that a spreadsheet would trim or read
// as a number, are written as ="text", which Calc and Excel show and save back as the text.
QStringList tableCsvHeadings();
QByteArray encodeTableCsv(const std::vector<RelationRow>& rows);

// The CSV form written a row at a time: the heading, then each row in table order.
class TableCsvWriter {
public:
    QByteArray heading() const;
    QByteArray row(const RelationRow& row);

private:
    int m_number = 0;  // of the last row written
};

// Reads the CSV form: UTF-8 with or without the byte order mark, or GB18030 (and so GBK, as a
// spreadsheet on a Chinese system saves it) when the bytes are not valid UTF-8 and there is no
// byte order mark. A byte that fits neither is reported at its own line. A field ="text" gives
// its text, and one leading apostrophe is taken away, so both what the export wrote and what a
// spreadsheet saved read back. A code that a spreadsheet turned into a number is refused: one in
// scientific notation (1.2E+46), and one of fewer than five decimal digits, which may have lost
// its leading zeros or been an E code (12E01 read as 120). Faults are reported with the line
// where their record starts. The rows are not checked against the grid's rules
// (checkTableRows).
TableFileContent decodeTableCsv(const QByteArray& bytes);
// The same, each row handed to onRow with its line as it is read, none kept.
void readTableCsv(const QByteArray& bytes, const TableRowSink& onRow,
                  std::vector<TableFileProblem>& problems);

// A CSV file's bytes from its start, handed to onPiece in pieces that each end after a line
// break (the last may end anywhere) until onPiece returns false or the bytes end. A source may
// be run several times; it returns false when its bytes could not be read.
using CsvPieces = std::function<bool(const std::function<bool(QByteArrayView piece)>& onPiece)>;
// readTableCsv over bytes that are never held whole (a file read a piece at a time): the
// encoding is settled in a first run of the source, the rows read in a second. A source that
// fails is one problem at line 0, readFailure.
void readTableCsv(const CsvPieces& pieces, const TableRowSink& onRow,
                  std::vector<TableFileProblem>& problems, const QString& readFailure);

}  // namespace zarvo
