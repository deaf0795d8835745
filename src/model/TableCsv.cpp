#include "model/TableCsv.h"

#include "model/CorrespondenceTable.h"
#include "model/VoiceSlots.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringDecoder>

namespace zarvo {

namespace {

constexpr int kColumns = 22;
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

// How a field keeps its text in a spreadsheet, beyond the apostrophe.
enum class Guard {
    Always,       // a formula giving the text: codes, keys and display texts
    WhenChanged,  // a formula only for a text that a spreadsheet would trim or read as a value
};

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
QString csvField(const QString& text, Guard guard) {
    const QString marked = withQuoteMark(text);
    if (text.isEmpty() || (guard == Guard::WhenChanged && !spreadsheetMayChange(text)))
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

// Splits text into records. A quoted field may hold commas, quotes ("") and line breaks.
// A quote left open is reported at the line of its record.
std::vector<Record> splitRecords(const QString& text, std::vector<TableFileProblem>& problems) {
    std::vector<Record> records;
    Record rec;
    QString field;
    int line = 1;
    rec.line = 1;
    bool inQuotes = false;
    bool fieldQuoted = false;
    bool any = false;  // the record has a character
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (c == QLatin1Char('\n')) ++line;
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && field.isEmpty() && !fieldQuoted) {
            inQuotes = fieldQuoted = any = true;
        } else if (c == QLatin1Char(',')) {
            rec.fields << field;
            field.clear();
            fieldQuoted = false;
            any = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
            if (any) {
                rec.fields << field;
                records.push_back(std::move(rec));
            }
            rec = Record{};
            field.clear();
            fieldQuoted = any = false;
            ++line;
            rec.line = line;
        } else {
            field += c;
            any = true;
        }
    }
    if (inQuotes) {
        problems.push_back({rec.line, QCoreApplication::translate("TableCsv", "引号没有结束")});
        return records;
    }
    if (any) {
        rec.fields << field;
        records.push_back(std::move(rec));
    }
    return records;
}

// The lines (from 1) of bytes that `encoding` cannot decode. A line break byte never occurs
// inside a character of UTF-8 or GB18030, so each line decodes on its own.
std::vector<int> undecodableLines(const QByteArray& bytes, const char* encoding) {
    std::vector<int> lines;
    int line = 1;
    for (qsizetype from = 0; from <= bytes.size(); ++line) {
        qsizetype to = bytes.indexOf('\n', from);
        if (to < 0) to = bytes.size();
        QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
        // The decoder works when its result is taken.
        const QString decoded = decoder.decode(QByteArrayView(bytes).sliced(from, to - from));
        if (decoder.hasError()) lines.push_back(line);
        from = to + 1;
    }
    return lines;
}

// The text of a CSV file: UTF-8 when it starts with the byte order mark or its bytes are valid
// UTF-8, else GB18030 (of which GBK is a part), as a spreadsheet on a Chinese system saves it.
// Bytes that are neither are reported at their lines, in the encoding that fits more lines.
std::optional<QString> csvText(const QByteArray& bytes, std::vector<TableFileProblem>& problems) {
    const bool bom = bytes.startsWith(kBom);
    const QByteArray body = bom ? bytes.mid(kBom.size()) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError()) return text;
    std::vector<int> bad = undecodableLines(body, "UTF-8");
    if (!bom) {
        QStringDecoder gb18030("GB18030", QStringDecoder::Flag::Stateless);
        if (gb18030.isValid()) {
            text = gb18030.decode(body);
            if (!gb18030.hasError()) return text;
            std::vector<int> gbBad = undecodableLines(body, "GB18030");
            if (gbBad.size() < bad.size()) bad = std::move(gbBad);
        }
    }
    const QString message =
        bom ? QCoreApplication::translate("TableCsv", "含有不是UTF-8编码的字节")
            : QCoreApplication::translate("TableCsv", "含有不是UTF-8或GB18030编码的字节");
    for (int line : bad) problems.push_back({line, message});
    if (bad.empty()) problems.push_back({1, message});  // not expected: the whole failed
    return std::nullopt;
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

}  // namespace

QStringList tableCsvHeadings() {
    QStringList headings = CorrespondenceTable::headings();
    for (const QString& label : VoiceSlots::labelsInWriteOrder()) headings << label;
    return headings;
}

QByteArray encodeTableCsv(const std::vector<RelationRow>& rows) {
    QString out;
    QStringList headings;
    for (const QString& heading : tableCsvHeadings()) headings << quoted(heading);
    appendLine(out, headings);
    int number = 0;
    for (const RelationRow& r : rows) {
        const auto always = [](const QString& text) { return csvField(text, Guard::Always); };
        const auto changed = [](const QString& text) { return csvField(text, Guard::WhenChanged); };
        QStringList f{QString::number(++number), always(r.code),    always(r.key),
                      changed(r.type),           always(r.name),    changed(r.display),
                      changed(r.folder),         changed(r.mp3Name)};
        for (const QString& c : r.cancels) f << always(c);
        f << changed(r.noticeVoice);
        for (const QString& v : r.voices) f << changed(v);
        appendLine(out, f);
    }
    return kBom + out.toUtf8();
}

TableFileContent decodeTableCsv(const QByteArray& bytes) {
    TableFileContent content;
    const std::optional<QString> text = csvText(bytes, content.problems);
    if (!text) return content;
    std::vector<Record> records = splitRecords(*text, content.problems);
    if (records.empty()) {
        if (content.problems.empty())
            content.problems.push_back(
                {1, QCoreApplication::translate("TableCsv", "文件中没有标题行")});
        return content;
    }
    if (records.front().fields != tableCsvHeadings()) {
        content.problems.push_back(
            {records.front().line, QCoreApplication::translate("TableCsv", "标题行应为：%1")
                                       .arg(tableCsvHeadings().join(QLatin1Char(',')))});
        return content;
    }
    for (size_t i = 1; i < records.size(); ++i) {
        Record& rec = records[i];
        if (rec.fields.size() != kColumns) {
            content.problems.push_back(
                {rec.line, QCoreApplication::translate("TableCsv", "应有%1列，实有%2列")
                               .arg(kColumns)
                               .arg(rec.fields.size())});
            continue;
        }
        for (QString& field : rec.fields) field = fieldText(field);
        QString fault;
        const std::optional<QString> code = restoredCode(rec.fields[1], &fault);
        if (!code) {
            content.problems.push_back({rec.line, fault});
            continue;
        }
        RelationRow r;
        r.code = *code;
        r.key = rec.fields[2];
        r.type = rec.fields[3];
        r.name = rec.fields[4];
        r.display = rec.fields[5];
        r.folder = rec.fields[6];
        r.mp3Name = rec.fields[7];
        for (int c = 0; c < 5; ++c) r.cancels[static_cast<size_t>(c)] = rec.fields[8 + c];
        r.noticeVoice = rec.fields[13];
        for (int v = 0; v < 8; ++v) r.voices[static_cast<size_t>(v)] = rec.fields[14 + v];
        content.rows.push_back(std::move(r));
        content.rowLines.push_back(rec.line);
    }
    return content;
}

}  // namespace zarvo
