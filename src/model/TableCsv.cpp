#include "model/TableCsv.h"

#include "common/RelationColumns.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringDecoder>

#include <functional>

namespace zarvo {

namespace {

// "编号" and the columns of the table files.
constexpr int kColumns = 1 + kTableFileColumnCount;
const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

QString quoted(const QString& field) {
    const bool needs = field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
                       field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r')) ||
                       field.startsWith(QLatin1Char(' ')) || field.endsWith(QLatin1Char(' '));
    if (!needs) return field;
    QString out = field;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// A spreadsheet takes a cell that begins with one of these for a formula (or, after a tab or a
// carriage return, drops them). An apostrophe before it keeps the cell a text in the
// spreadsheet, and a text that begins with an apostrophe itself gets a second one, so that the
// reader takes exactly one away from every field that has one.
bool needsQuoteMark(const QString& text) {
    static const QString kMarks = QStringLiteral("=+-@\t\r'");
    return !text.isEmpty() && kMarks.contains(text.front());
}

QString withQuoteMark(const QString& text) {
    return needsQuoteMark(text) ? QLatin1Char('\'') + text : text;
}

QString withoutQuoteMark(const QString& field) {
    return field.startsWith(QLatin1Char('\'')) ? field.mid(1) : field;
}

// A spreadsheet trims spaces around a number, reads a text that begins with a digit as a number
// or a date where it can (001 becomes 1, 12E01 becomes 120) and TRUE and FALSE as truth values.
bool spreadsheetMayChange(const QString& text) {
    if (text.isEmpty()) return false;
    const QChar first = text.front();
    return first.isSpace() || text.back().isSpace() || first.isDigit() ||
           first == QLatin1Char('.') ||
           text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
           text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0;
}

// One field of a row as written: the text after its apostrophe, as ="text" where it is guarded,
// which Calc and Excel show and save back as the text itself. The formula is written bare
// unless the text needs the quotes of CSV.
QString csvField(const QString& text, CsvGuard guard) {
    const QString marked = withQuoteMark(text);
    if (text.isEmpty() || (guard == CsvGuard::WhenChanged && !spreadsheetMayChange(text)))
        return quoted(marked);
    QString inner = marked;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    const QString formula = QStringLiteral("=\"") + inner + QLatin1Char('"');
    const bool needsQuotes = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                             text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    return needsQuotes ? quoted(formula) : formula;
}

// The text of a field as read: a ="text" formula gives its text, and then one leading
// apostrophe goes. Any other formula stays as it is.
QString fieldText(const QString& field) {
    QString text = field;
    if (field.size() >= 3 && field.startsWith(QStringLiteral("=\"")) &&
        field.endsWith(QLatin1Char('"'))) {
        const QStringView inner = QStringView(field).sliced(2, field.size() - 3);
        QString unquoted;
        bool simple = true;
        for (qsizetype i = 0; simple && i < inner.size(); ++i) {
            if (inner[i] == QLatin1Char('"')) {
                simple = i + 1 < inner.size() && inner[i + 1] == QLatin1Char('"');
                ++i;
            }
            unquoted += inner[i];
        }
        if (simple) text = unquoted;
    }
    return withoutQuoteMark(text);
}

void appendLine(QString& out, const QStringList& fields) {
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0) out += QLatin1Char(',');
        out += fields[i];
    }
    out += QStringLiteral("\r\n");
}

// One record of the file and the line it starts on.
struct Record {
    int line = 0;
    QStringList fields;
};

// Splits text into records, fed in pieces that each end after a line break (the last piece
// may end anywhere). A quoted field may hold commas, quotes ("") and line breaks. A quote left
// open is reported at the line of its record.
class RecordSplitter {
public:
    explicit RecordSplitter(const std::function<void(Record&&)>& onRecord) : m_onRecord(onRecord) {}

    void feed(QStringView text) {
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = text[i];
            if (m_inQuotes) {
                if (c == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        m_field += c;
                        ++i;
                    } else {
                        m_inQuotes = false;
                    }
                } else {
                    if (c == QLatin1Char('\n')) ++m_line;
                    m_field += c;
                }
                continue;
            }
            if (c == QLatin1Char('"') && m_field.isEmpty() && !m_fieldQuoted) {
                m_inQuotes = m_fieldQuoted = m_any = true;
            } else if (c == QLatin1Char(',')) {
                m_rec.fields << m_field;
                m_field.clear();
                m_fieldQuoted = false;
                m_any = true;
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
                if (m_any) {
                    m_rec.fields << m_field;
                    m_onRecord(std::move(m_rec));
                }
                m_rec = Record{};
                m_field.clear();
                m_fieldQuoted = m_any = false;
                ++m_line;
                m_rec.line = m_line;
            } else {
                m_field += c;
                m_any = true;
            }
        }
    }

    void finish(std::vector<TableFileProblem>& problems) {
        if (m_inQuotes) {
            problems.push_back(
                {m_rec.line, QCoreApplication::translate("TableCsv", "引号没有结束")});
            return;
        }
        if (m_any) {
            m_rec.fields << m_field;
            m_onRecord(std::move(m_rec));
        }
    }

private:
    const std::function<void(Record&&)>& m_onRecord;
    Record m_rec{1, {}};
    QString m_field;
    int m_line = 1;
    bool m_inQuotes = false;
    bool m_fieldQuoted = false;
    bool m_any = false;  // the record has a character
};

// The pieces of bytes of about kPiece bytes, each ending after a line break but the last: a
// line break byte never occurs inside a character of UTF-8 or GB18030, so each piece decodes
// on its own.
constexpr qsizetype kPiece = 256 * 1024;
template <class OnPiece>
bool forEachPiece(QByteArrayView bytes, OnPiece onPiece) {
    for (qsizetype from = 0; from < bytes.size();) {
        qsizetype to = std::min(bytes.size(), from + kPiece);
        if (to < bytes.size()) {
            const qsizetype lf = bytes.indexOf('\n', to - 1);
            to = lf < 0 ? bytes.size() : lf + 1;
        }
        if (!onPiece(bytes.sliced(from, to - from))) return false;
        from = to;
    }
    return true;
}

// The body of a file (its bytes after the byte order mark, if any) from its pieces.
CsvPieces bodyOf(const CsvPieces& pieces, bool bom) {
    return [&pieces, bom](const std::function<bool(QByteArrayView)>& onPiece) {
        bool first = bom;
        return pieces([&](QByteArrayView piece) {
            if (first) {
                first = false;
                piece = piece.sliced(std::min(piece.size(), kBom.size()));
            }
            return onPiece(piece);
        });
    };
}

// Whether every piece of the body decodes in encoding. *read is false when the body could not
// be read.
bool decodesAs(const CsvPieces& body, const char* encoding, bool* read) {
    bool decodes = true;
    *read = body([&](QByteArrayView piece) {
        QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(piece);
        decodes = !decoder.hasError();
        return decodes;
    });
    return decodes;
}

// The lines (from 1) of the body that `encoding` cannot decode. A line break byte never occurs
// inside a character of UTF-8 or GB18030, so each line decodes on its own; a piece ends after
// a line break, so no line spans two.
std::vector<int> undecodableLines(const CsvPieces& body, const char* encoding) {
    std::vector<int> lines;
    int line = 1;
    body([&](QByteArrayView piece) {
        for (qsizetype from = 0; from < piece.size(); ++line) {
            qsizetype to = piece.indexOf('\n', from);
            if (to < 0) to = piece.size();
            QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
            // The decoder works when its result is taken.
            const QString decoded = decoder.decode(piece.sliced(from, to - from));
            if (decoder.hasError()) lines.push_back(line);
            from = to + 1;
        }
        return true;
    });
    return lines;
}

// The encoding of a CSV file's body: UTF-8 when the file starts with the byte order mark or
// its bytes are valid UTF-8, else GB18030 (of which GBK is a part), as a spreadsheet on a
// Chinese system saves it. Bytes that are neither are reported at their lines, in the encoding
// that fits more lines. Nothing, without a problem, when the body could not be read.
const char* csvEncoding(const CsvPieces& body, bool bom, std::vector<TableFileProblem>& problems,
                        bool* read) {
    if (decodesAs(body, "UTF-8", read) || !*read) return *read ? "UTF-8" : nullptr;
    std::vector<int> bad = undecodableLines(body, "UTF-8");
    if (!bom && QStringDecoder("GB18030").isValid()) {
        if (decodesAs(body, "GB18030", read) || !*read) return *read ? "GB18030" : nullptr;
        std::vector<int> gbBad = undecodableLines(body, "GB18030");
        if (gbBad.size() < bad.size()) bad = std::move(gbBad);
    }
    const QString message =
        bom ? QCoreApplication::translate("TableCsv", "含有不是UTF-8编码的字节")
            : QCoreApplication::translate("TableCsv", "含有不是UTF-8或GB18030编码的字节");
    for (int line : bad) problems.push_back({line, message});
    if (bad.empty()) problems.push_back({1, message});  // not expected: the whole failed
    return nullptr;
}

// The code as the table holds it, or nothing with *fault set.
std::optional<QString> restoredCode(const QString& cell, QString* fault) {
    static const QRegularExpression scientific(
        QStringLiteral("^[0-9]+(\\.[0-9]*)?[eE][+-]?[0-9]+$"));
    static const QRegularExpression shortDecimal(QStringLiteral("^[0-9]{1,4}$"));
    static const QRegularExpression hex5(QStringLiteral("^[0-9A-Fa-f]{5}$"));
    const QString code = cell.trimmed();
    // Five hexadecimal digits are a code as written, 12E45 among them.
    if (hex5.match(code).hasMatch()) return code;
    if (scientific.match(code).hasMatch()) {
        *fault = QCoreApplication::translate("TableCsv",
                                             "特征码\"%1\"是科学计数法，原来的特征码已无法恢复")
                     .arg(cell);
        return std::nullopt;
    }
    // A spreadsheet drops leading zeros (00123) and reads 12E01 as 120: which it was cannot be
    // told, so nothing is guessed.
    if (shortDecimal.match(code).hasMatch()) {
        *fault = QCoreApplication::translate(
                     "TableCsv",
                     "特征码\"%1\"不足5位，可能已被表格软件改成了数字：请重新导出表格，"
                     "并在表格软件中让特征码列保持为文本")
                     .arg(cell);
        return std::nullopt;
    }
    return cell;  // left to checkTableRows
}

// The field of the caller code in a record.
int codeField() {
    int field = 1;
    for (const RelationColumn& c : kRelationColumns) {
        if (c.rule == ColumnRule::Code) return field;
        if (c.jsonKey != nullptr) ++field;
    }
    return 1;
}

}  // namespace

QStringList tableCsvHeadings() {
    QStringList headings{QStringLiteral("编号")};
    for (const RelationColumn& c : kRelationColumns)
        if (c.jsonKey != nullptr) headings << QString::fromUtf8(c.heading);
    return headings;
}

QByteArray TableCsvWriter::heading() const {
    QString out;
    QStringList headings;
    for (const QString& heading : tableCsvHeadings()) headings << quoted(heading);
    appendLine(out, headings);
    return kBom + out.toUtf8();
}

QByteArray TableCsvWriter::row(const RelationRow& r) {
    QString out;
    QStringList f{QString::number(++m_number)};
    for (const RelationColumn& c : kRelationColumns)
        if (c.jsonKey != nullptr) f << csvField(c.of(r), c.csvGuard);
    appendLine(out, f);
    return out.toUtf8();
}

QByteArray encodeTableCsv(const std::vector<RelationRow>& rows) {
    TableCsvWriter writer;
    QByteArray out = writer.heading();
    for (const RelationRow& r : rows) out += writer.row(r);
    return out;
}

void readTableCsv(const QByteArray& bytes, const TableRowSink& onRow,
                  std::vector<TableFileProblem>& problems) {
    const CsvPieces pieces = [&bytes](const std::function<bool(QByteArrayView)>& onPiece) {
        forEachPiece(QByteArrayView(bytes), onPiece);
        return true;
    };
    readTableCsv(pieces, onRow, problems, QString());
}

void readTableCsv(const CsvPieces& pieces, const TableRowSink& onRow,
                  std::vector<TableFileProblem>& problems, const QString& readFailure) {
    bool bom = false;
    bool read = pieces([&](QByteArrayView piece) {
        bom = piece.startsWith(kBom);
        return false;
    });
    const CsvPieces body = bodyOf(pieces, bom);
    const char* encoding = read ? csvEncoding(body, bom, problems, &read) : nullptr;
    if (!read) problems.push_back({0, readFailure});
    if (encoding == nullptr) return;

    bool headed = false, stop = false;
    const QStringList headings = tableCsvHeadings();
    const std::function<void(Record &&)> onRecord = [&](Record&& rec) {
        if (stop) return;
        if (!headed) {
            headed = true;
            if (rec.fields != headings) {
                problems.push_back(
                    {rec.line, QCoreApplication::translate("TableCsv", "标题行应为：%1")
                                   .arg(headings.join(QLatin1Char(',')))});
                stop = true;
            }
            return;
        }
        if (rec.fields.size() != kColumns) {
            problems.push_back(
                {rec.line, QCoreApplication::translate("TableCsv", "应有%1列，实有%2列")
                               .arg(kColumns)
                               .arg(rec.fields.size())});
            return;
        }
        for (QString& field : rec.fields) field = fieldText(field);
        QString fault;
        const std::optional<QString> code = restoredCode(rec.fields[codeField()], &fault);
        if (!code) {
            problems.push_back({rec.line, fault});
            return;
        }
        RelationRow r;
        int field = 1;
        for (const RelationColumn& c : kRelationColumns)
            if (c.jsonKey != nullptr) c.of(r) = rec.fields[field++];
        r.code = *code;
        onRow(std::move(r), rec.line);
    };
    RecordSplitter splitter(onRecord);
    if (!body([&](QByteArrayView piece) {
            QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
            const QString text = decoder.decode(piece);
            splitter.feed(text);
            return true;
        })) {
        problems.push_back({0, readFailure});
        return;
    }
    splitter.finish(problems);
    if (!headed && problems.empty())
        problems.push_back({1, QCoreApplication::translate("TableCsv", "文件中没有标题行")});
}

TableFileContent decodeTableCsv(const QByteArray& bytes) {
    TableFileContent content;
    readTableCsv(
        bytes,
        [&content](RelationRow&& r, int line) {
            content.rows.push_back(std::move(r));
            content.rowLines.push_back(line);
        },
        content.problems);
    return content;
}

}  // namespace zarvo
