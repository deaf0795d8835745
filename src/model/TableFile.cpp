/*
 * Turns table files into checked rows with a list of faults, and rows back into bytes. Both forms
 * of readTableRows run through checkedRows, which puts a TableRowChecker between the format's
 * reader and the caller's sink, then merges the faults in line order. readTableFile goes from path
 * to bytes to decodeTableFile, which keeps the rows; openTableCsvFile instead keeps the file open
 * and feeds it to the CSV reader in pieces. Rows reach the sink before the end of the input has
 * been seen, so a caller has to look at the returned row count and problems before it uses them.
 */
#include "model/TableFile.h"

#include "common/KeyTypes.h"
#include "common/RegularFile.h"
#include "common/RelationColumns.h"
#include "model/GridRules.h"
#include "model/RowFieldRules.h"
#include "model/TableCsv.h"
#include "model/TableJson.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace zarvo {

// Goes by the end of the name alone, never by the content. readTableFile dereferences the result
// without a test, because openTableFile has by then refused any other name.
std::optional<TableFileFormat> tableFileFormatFor(const QString& path) {
    if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) return TableFileFormat::Csv;
    if (path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive)) return TableFileFormat::Json;
    return std::nullopt;
}

QString unreadableTableFileMessage(const QString& path) {
    return QCoreApplication::translate(
               "TableFile", "无法导入%1：只能读取.csv（CSV）和.json（JSON）格式的表格文件")
        .arg(path);
}

QString unwritableTableFileMessage(const QString& path) {
    return QCoreApplication::translate("TableFile",
                                       "无法导出到%1：表格只能导出为.csv（CSV）或.json（JSON）格式")
        .arg(path);
}

QString TableFileProblem::message() const {
    if (line <= 0) return text;
    // The text is filled in last, so a "%1" inside a quoted field is not taken for a placeholder.
    return QCoreApplication::translate("TableFile", "第%1行：%2").arg(line).arg(text);
}

TableRowChecker::TableRowChecker() : m_types(keyTypeItems()), m_modes(displayModeItems()) {}

// Works through the columns of one row and reports each fault it meets instead of stopping at the
// first. The row's key may be rewritten, so this has to run before the row is handed on. m_seen
// lasts as long as the checker: use one checker for one table, or equal records of two tables
// count as duplicates.
void TableRowChecker::checkRules(RelationRow& r, int line,
                                 std::vector<TableFileProblem>& problems) {
    static const QRegularExpression hex5(QStringLiteral("^[0-9A-Fa-f]{5}$"));
    const QStringList& types = m_types;
    const QStringList& modes = m_modes;
    QSet<QString>& seen = m_seen;
    auto fault = [&](const QString& text) { problems.push_back({line, text}); };
    {
        // Worked out before the loop because the key's duplicate test needs it too, wherever the
        // code stands among the columns.
        const bool codeOk = hex5.match(r.code).hasMatch();
        for (const RelationColumn& c : kRelationColumns) {
            QString& text = c.of(r);
            switch (c.rule) {
                case ColumnRule::Code:
                    if (!codeOk)
                        fault(QCoreApplication::translate("TableFile",
                                                          "特征码\"%1\"应为5位十六进制数字")
                                  .arg(text));
                    break;
                case ColumnRule::Key: {
                    const QString key = storedKey(text);
                    if (key.isEmpty()) {
                        fault(keyFaultText(text));
                        break;
                    }
                    text = key;  // kept as learning stores it
                    // A row with a faulty code takes no part in the duplicate test; its code is
                    // reported by its own column.
                    if (!codeOk) break;
                    // The code is raised to upper case for the comparison only: 1a2b3 with key a
                    // and 1A2B3 with key A both give "1A2B3/A" and so are duplicates, while the
                    // row keeps its code as written.
                    const QString id = r.code.toUpper() + QLatin1Char('/') + key;
                    if (seen.contains(id))
                        fault(QCoreApplication::translate("TableFile", "特征码%1的键值%2重复")
                                  .arg(r.code, key));
                    // Of three equal records the second and third are reported, the first is not.
                    seen.insert(id);
                    break;
                }
                case ColumnRule::KeyType:
                    if (!types.contains(text))
                        fault(QCoreApplication::translate("TableFile", "类型\"%1\"无效").arg(text));
                    break;
                case ColumnRule::DisplayText:
                    if (acceptDisplayText(text, nullptr)) break;
                    // A column without a JSON index is the display text itself. The others are
                    // cancel texts, whose index counts from 0 and is shown from 1, so index 0 is
                    // reported as 取消1.
                    if (c.jsonIndex < 0)
                        fault(QCoreApplication::translate("TableFile", "显示内容\"%1\"：%2")
                                  .arg(text, kDisplayTextMessage.text()));
                    else
                        fault(QCoreApplication::translate("TableFile", "取消%1\"%2\"：%3")
                                  .arg(c.jsonIndex + 1)
                                  .arg(text, kDisplayTextMessage.text()));
                    break;
                case ColumnRule::DisplayMode:
                    if (!modes.contains(text))
                        fault(QCoreApplication::translate("TableFile", "显示方式\"%1\"无效")
                                  .arg(text));
                    break;
                default:  // the forms of checkRowFields
                    break;
            }
        }
    }
}

// Static because these faults depend on the one row alone, not on the rows before it.
void TableRowChecker::checkForms(const RelationRow& r, int line,
                                 std::vector<TableFileProblem>& problems) {
    for (const QString& fault : rowFieldFaults(r)) problems.push_back({line, fault});
}

void checkTableRows(TableFileContent& content) {
    TableRowChecker checker;
    for (size_t i = 0; i < content.rows.size(); ++i)
        checker.checkRules(content.rows[i], i < content.rowLines.size() ? content.rowLines[i] : 0,
                           content.problems);
}

void checkRowFields(TableFileContent& content) {
    for (size_t i = 0; i < content.rows.size(); ++i)
        TableRowChecker::checkForms(content.rows[i],
                                    i < content.rowLines.size() ? content.rowLines[i] : 0,
                                    content.problems);
}

// Parameters are dropped without notice for CSV, which has no place for them here.
QByteArray encodeTableFile(TableFileFormat format, const std::vector<RelationRow>& rows,
                           const std::optional<SystemParameters>& parameters) {
    return format == TableFileFormat::Json ? encodeTableJson(rows, parameters)
                                           : encodeTableCsv(rows);
}

namespace {

// The rows that read hands over, checked. read returns false when it could not read the rows
// whole (the JSON reader stops at a fault of form), and then no row counts.
TableFileReading checkedRows(
    const std::function<bool(const TableRowSink&, TableFileReading&)>& read,
    const TableRowSink& onRow) {
    TableFileReading reading;
    // A line's faults of reading come first, then those of the grid's rules over every row,
    // then those of the fields' forms over every row.
    std::vector<TableFileProblem> rules, forms;
    TableRowChecker checker;
    // Both checks come before the move, since the sink may empty the row. A faulty row is handed
    // on and counted as well; only the problems tell it apart.
    const TableRowSink checked = [&](RelationRow&& r, int line) {
        checker.checkRules(r, line, rules);
        TableRowChecker::checkForms(r, line, forms);
        ++reading.rows;
        if (onRow) onRow(std::move(r), line);
    };
    // The sink has already had the rows read up to the failure. Setting the count to 0 tells the
    // caller to discard them, and their faults go too, so that only the reader's own remain.
    if (!read(checked, reading)) {
        rules.clear();
        forms.clear();
        reading.rows = 0;
    }
    reading.problems.insert(reading.problems.end(), rules.begin(), rules.end());
    reading.problems.insert(reading.problems.end(), forms.begin(), forms.end());
    std::stable_sort(
        reading.problems.begin(), reading.problems.end(),
        [](const TableFileProblem& a, const TableFileProblem& b) { return a.line < b.line; });
    return reading;
}

}  // namespace

TableFileReading readTableRows(TableFileFormat format, const QByteArray& bytes,
                               const TableRowSink& onRow) {
    return checkedRows(
        [&](const TableRowSink& checked, TableFileReading& reading) {
            if (format == TableFileFormat::Json)
                return readTableJson(bytes, checked, reading.problems, &reading.parameters);
            readTableCsv(bytes, checked, reading.problems);
            // Faults found by the CSV reader do not void the rows, so true is returned whatever it
            // reported.
            return true;
        },
        onRow);
}

TableFileReading readTableRows(const TableFilePieces& file, const TableRowSink& onRow) {
    return checkedRows(
        [&](const TableRowSink& checked, TableFileReading& reading) {
            file.read(checked, reading.problems);
            return true;
        },
        onRow);
}

TableFileContent decodeTableFile(TableFileFormat format, const QByteArray& bytes) {
    TableFileContent content;
    TableFileReading reading = readTableRows(format, bytes, [&content](RelationRow&& r, int line) {
        content.rows.push_back(std::move(r));
        content.rowLines.push_back(line);
    });
    // Takes back rows collected before the reader gave up. If a JSON file breaks after three good
    // rows, three have been stored here but reading.rows is 0.
    if (reading.rows == 0) {
        content.rows.clear();
        content.rowLines.clear();
    }
    content.parameters = reading.parameters;
    content.problems = std::move(reading.problems);
    return content;
}

namespace {

QString readFailureMessage(const QString& path) {
    return QCoreApplication::translate("TableFile", "无法读取文件%1").arg(path);
}

// Opens the table file at path for reading: a regular file of at most kTableFileSizeLimit
// bytes with a table file's extension. False, with one problem at line 0, otherwise.
bool openTableFile(const QString& path, RegularFile& file,
                   std::vector<TableFileProblem>& problems) {
    // The name is judged first, so a file with another extension is not even opened.
    if (!tableFileFormatFor(path)) {
        problems.push_back({0, unreadableTableFileMessage(path)});
        return false;
    }
    const RegularFile::Status status = file.open(path);
    if (status != RegularFile::Status::Ok) {
        problems.push_back(
            {0, status == RegularFile::Status::NotRegular
                    ? QCoreApplication::translate("TableFile", "%1不是普通文件").arg(path)
                    : QCoreApplication::translate("TableFile", "无法打开文件%1").arg(path)});
        return false;
    }
    // A file of exactly the limit is still accepted.
    if (file.size() > kTableFileSizeLimit) {
        problems.push_back({0, QCoreApplication::translate("TableFile", "文件%1太大").arg(path)});
        return false;
    }
    return true;
}

// The pieces of an open file from its start, each ending after a line break but the last.
constexpr qint64 kFilePiece = 256 * 1024;
// False means that reading failed. When onPiece asks to stop, the result is true, as that is no
// failure. The view given to onPiece points into pending and holds only during the call.
bool forEachFilePiece(RegularFile& file, const std::function<bool(QByteArrayView)>& onPiece) {
    // Starting over each time lets the same open file be read more than once.
    if (!file.seek(0)) return false;
    QByteArray pending;  // what follows the last line break read so far
    QByteArray chunk(kFilePiece, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), kFilePiece);
        if (n < 0) return false;
        if (n == 0) break;
        pending.append(chunk.constData(), n);
        const qsizetype lf = pending.lastIndexOf('\n');
        // No line has ended yet, so more is read; pending grows until a line break comes. After
        // "a,b\nc," the piece "a,b\n" goes out and "c," waits for the next chunk.
        if (lf < 0) continue;
        if (!onPiece(QByteArrayView(pending).first(lf + 1))) return true;
        pending.remove(0, lf + 1);
    }
    if (file.pos() != file.size()) return false;  // the file ended early
    // A last line without a line break is still owed to the reader.
    if (!pending.isEmpty()) onPiece(pending);
    return true;
}

}  // namespace

std::optional<QByteArray> readTableFileBytes(const QString& path,
                                             std::vector<TableFileProblem>& problems) {
    RegularFile file;
    if (!openTableFile(path, file, problems)) return std::nullopt;
    std::optional<QByteArray> bytes = file.readRest();
    if (!bytes) problems.push_back({0, readFailureMessage(path)});
    return bytes;
}

std::optional<TableFilePieces> openTableCsvFile(const QString& path,
                                                std::vector<TableFileProblem>& problems) {
    // Shared because std::function copies what it holds: each copy of the returned reader keeps
    // the same file open, and the last one to go releases it. The copies also share one read
    // position, so two reads must not overlap.
    auto file = std::make_shared<RegularFile>();
    if (!openTableFile(path, *file, problems)) return std::nullopt;
    const CsvPieces pieces = [file](const std::function<bool(QByteArrayView)>& onPiece) {
        return forEachFilePiece(*file, onPiece);
    };
    return TableFilePieces{
        [pieces, path](const TableRowSink& onRow, std::vector<TableFileProblem>& problems) {
            readTableCsv(pieces, onRow, problems, readFailureMessage(path));
        }};
}

TableFileContent readTableFile(const QString& path) {
    TableFileContent content;
    const std::optional<QByteArray> bytes = readTableFileBytes(path, content.problems);
    if (!bytes) return content;
    return decodeTableFile(*tableFileFormatFor(path), *bytes);
}

}  // namespace zarvo
