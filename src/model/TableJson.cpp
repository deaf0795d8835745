/*
 * Writes rows and parameters as a JSON document and reads such a document back. Writing goes
 * through TableJsonWriter in the order head, row for each record, tail. Reading runs
 * TableJsonHandler over the bytes: it hands on each well-formed row as its object ends and notes
 * the other members, which readTableJson judges after the parse. As members may come in any order,
 * rows can go out before the format or version proves wrong; readTableJson then returns false and
 * the caller must drop them. Both directions take keys and arrays from kRelationColumns, so a
 * change there changes what is written and what is accepted.
 */
#include "model/TableJson.h"

#include "common/RelationColumns.h"
#include "model/JsonSource.h"
#include "model/ParameterFields.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstring>
#include <string>

namespace zarvo {

namespace {

// A JSON string: quote, backslash, control characters, lone surrogates, the byte order mark and
// noncharacters escaped, everything else as UTF-8.
void appendText(QByteArray& out, const QString& text) {
    out += '"';
    qsizetype plainFrom = 0;
    // Writes the run of plain characters from plainFrom up to, but not including, to. For the text
    // a"b the quote at 1 flushes "a" and moves plainFrom to 2, and the last flush writes "b".
    auto flush = [&](qsizetype to) {
        out += QStringView(text).mid(plainFrom, to - plainFrom).toUtf8();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // The pair stays inside the plain run, because its halves must be converted together to
        // give one UTF-8 character.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;  // a pair: one character, written as UTF-8
            continue;
        }
        // A surrogate without its partner has no UTF-8 form, and Qt's reader drops a byte order
        // mark inside a string and may refuse a noncharacter: their escapes keep them.
        const bool escaped = u == u'"' || u == u'\\' || u < 0x20 || QChar::isSurrogate(u) ||
                             u == 0xFEFF || (u >= 0xFDD0 && u <= 0xFDEF) || u >= 0xFFFE;
        if (!escaped) continue;
        flush(i);
        plainFrom = i + 1;
        switch (u) {
            case u'"':
                out += "\\\"";
                break;
            case u'\\':
                out += "\\\\";
                break;
            case u'\n':
                out += "\\n";
                break;
            case u'\r':
                out += "\\r";
                break;
            case u'\t':
                out += "\\t";
                break;
            default:
                out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0')).toLatin1();
        }
    }
    flush(text.size());
    out += '"';
}

// The members of a row object: each column of the table files in stored order, the columns
// that share a key (the cancel targets, the voices) as one array.
void appendRow(QByteArray& out, const RelationRow& row) {
    // A negative jsonIndex is a member of its own, 0 opens an array and a higher index continues
    // it. Columns of one array therefore have to stand side by side in kRelationColumns, in index
    // order; three of them give "key": ["a", "b", "c"].
    out += '{';
    bool first = true;
    for (size_t i = 0; i < kRelationColumns.size(); ++i) {
        const RelationColumn& c = kRelationColumns[i];
        if (c.jsonKey == nullptr) continue;
        if (c.jsonIndex <= 0) {
            if (!first) out += ", ";
            first = false;
            out += '"';
            out += c.jsonKey;
            out += "\": ";
            if (c.jsonIndex == 0) out += '[';
        } else {
            out += ", ";
        }
        appendText(out, c.of(row));
        // The array closes when the next column starts something new or there is no next column.
        const bool arrayEnds =
            i + 1 == kRelationColumns.size() || kRelationColumns[i + 1].jsonIndex <= 0;
        if (c.jsonIndex >= 0 && arrayEnds) out += ']';
    }
    out += '}';
}

// How many columns share the array member of column c.
int arraySize(const RelationColumn& c) {
    int n = 0;
    for (const RelationColumn& other : kRelationColumns)
        if (other.jsonKey != nullptr && qstrcmp(other.jsonKey, c.jsonKey) == 0) ++n;
    return n;
}

// The order here is shared by parameterField, parameterRange and the handler's parameters array; a
// new key has to be added to each, and to the loops that count to 5.
const char* const kParameterKeys[] = {"sound", "time", "num", "pause", "voice"};

// Takes the parameters by non-const reference so that one table serves reading and writing; the
// writer passes a copy. i must be an index of kParameterKeys.
int* parameterField(SystemParameters& p, int i) {
    int* fields[] = {&p.sound, &p.time, &p.num, &p.pause, &p.voice};
    return fields[i];
}

// The parameter dialog's range of each key of kParameterKeys.
std::pair<int, int> parameterRange(int i) {
    // The dialog lists its fields in another order than the keys: pause is field 1 there but key 3
    // here. voice, the last key, takes 0 or 1.
    switch (i) {
        case 0:
            return {ParameterFields::kFields[0].low, ParameterFields::kFields[0].high};
        case 1:
            return {ParameterFields::kFields[2].low, ParameterFields::kFields[2].high};
        case 2:
            return {ParameterFields::kFields[3].low, ParameterFields::kFields[3].high};
        case 3:
            return {ParameterFields::kFields[1].low, ParameterFields::kFields[1].high};
        default:
            return {0, 1};
    }
}

// Reading the JSON form: RapidJSON's SAX reader over the document's bytes, each row handed on as
// it ends, none kept.

// A JSON number as the table's reader takes it: a whole number that fits a qint64. The range is
// checked before anything is converted: converting a double beyond it (1e98, say) is undefined.
bool isWhole(double d) {
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    // The upper bound is exclusive because 2^63 itself is one more than a qint64 holds, while
    // -2^63 still fits. 3.0 and 1e3 pass, 2.5 does not.
    return std::isfinite(d) && d >= -kLimit && d < kLimit && d == std::trunc(d);
}

// What a row object of the document held, member by member.
struct RowObject {
    int line = 0;
    RelationRow row;
    std::array<bool, kRelationColumns.size()> good{};       // a text of the right type came
    std::array<int, kRelationColumns.size()> arrayTexts{};  // texts of an array member so far
};

// Follows the document by depth, the size of m_stack before a value: 1 is a member of the root, 2
// an entry of parameters or rows, 3 a member of a row, 4 a text in a row's array. Each event
// returns true, so a value of the wrong type is recorded and parsing goes on. The source and the
// sink are held by reference and must outlive the handler.
class TableJsonHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TableJsonHandler> {
public:
    TableJsonHandler(const JsonSource& source, const TableRowSink& onRow)
        : m_source(source), m_onRow(onRow) {}

    // What the document holds beyond its rows.
    bool rootIsObject = false;
    std::optional<QString> format;
    // The version: a scalar as read, or the bytes of an object or array (from the end of its
    // key to the end of the value).
    std::optional<QJsonValue> version;
    qsizetype versionFrom = -1, versionTo = -1;
    bool rowsIsArray = false;
    int parametersLine = 0;  // 0: no parameters
    bool parametersIsObject = false;
    std::array<std::optional<double>, 5> parameters;
    std::vector<TableFileProblem> rowProblems;

    bool Null() {
        // The value is stored before scalar() runs, because open() copies it when it belongs to
        // the version.
        m_scalar = QJsonValue(QJsonValue::Null);
        return scalar(Kind::Other);
    }
    bool Bool(bool b) {
        m_scalar = QJsonValue(b);
        return scalar(Kind::Other);
    }
    // The number events all meet in a double, the form in which the version and the parameters are
    // checked.
    bool Int(int i) { return number(i); }
    bool Uint(unsigned u) { return number(u); }
    bool Int64(int64_t i) { return number(double(i)); }
    bool Uint64(uint64_t u) { return number(double(u)); }
    bool Double(double d) { return number(d); }
    bool String(const char* s, rapidjson::SizeType n, bool) {
        m_text = JsonSource::text(s, n);
        m_scalar = QJsonValue(m_text);
        return scalar(Kind::Text);
    }
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        m_keys.back() = QByteArray(s, n);
        if (m_stack.size() == 1 && m_keys.back() == "version")
            versionFrom = qsizetype(m_source.Tell());
        if (m_stack.size() == 1 && m_keys.back() == "parameters") parametersLine = m_source.line();
        return true;
    }
    bool StartObject() {
        open(Kind::Object);
        m_stack.push_back('{');
        // Arrays get an entry too, an empty key, so that m_keys and m_stack stay the same size and
        // back() is the key of the innermost container.
        m_keys.emplace_back();
        return true;
    }
    bool EndObject(rapidjson::SizeType) {
        m_stack.pop_back();
        m_keys.pop_back();
        // Two containers left open, the root and rows, mean that the object just closed was a row
        // and not something nested in it.
        if (m_inRow && m_stack.size() == 2) endRow();
        closed();
        return true;
    }
    bool StartArray() {
        open(Kind::Array);
        m_stack.push_back('[');
        m_keys.emplace_back();
        return true;
    }
    bool EndArray(rapidjson::SizeType) {
        m_stack.pop_back();
        m_keys.pop_back();
        // Three left open mean a direct member of the row has ended. Its array is good only with
        // the exact number of texts: two or four where three columns share the key are both a
        // fault.
        if (m_inRow && m_stack.size() == 3) {
            const int c = columnOf(m_keys.back());
            if (c >= 0 && m_rowArray >= 0)
                m_current.good[size_t(c)] =
                    m_current.arrayTexts[size_t(c)] == arraySize(kRelationColumns[size_t(c)]);
            m_rowArray = -1;
        }
        closed();
        return true;
    }

private:
    enum class Kind { Text, Number, Object, Array, Other };

    // The column whose JSON key is key (the first of an array member's); -1 for none.
    static int columnOf(const QByteArray& key) {
        // Matches only an array's first column, so the result can serve as the base to which the
        // place in the array is added.
        for (size_t c = 0; c < kRelationColumns.size(); ++c) {
            const RelationColumn& column = kRelationColumns[c];
            if (column.jsonKey != nullptr && column.jsonIndex <= 0 && key == column.jsonKey)
                return int(c);
        }
        return -1;
    }

    bool number(double d) {
        m_number = d;
        m_scalar = QJsonValue(d);
        return scalar(Kind::Number);
    }
    bool scalar(Kind kind) {
        // A scalar opens and ends at once, so it passes through the same two steps as an object or
        // array.
        open(kind);
        closed();
        return true;
    }

    // A value starts at the current place.
    void open(Kind kind) {
        const size_t depth = m_stack.size();
        if (depth == 0) {
            rootIsObject = kind == Kind::Object;
            return;
        }
        const QByteArray& key = m_keys.back();
        if (depth == 1) {
            if (key == "format") format = kind == Kind::Text ? std::optional(m_text) : QString();
            if (key == "version") {
                // An object or array leaves version unset; closed() then marks where its bytes
                // end, for versionText to quote.
                version = kind == Kind::Object || kind == Kind::Array ? std::nullopt
                                                                      : std::optional(m_scalar);
                versionTo = -1;
            }
            if (key == "parameters") {
                parametersIsObject = kind == Kind::Object;
                // Cleared so that a second parameters member does not inherit values from the
                // first.
                parameters = {};
            }
            if (key == "rows") rowsIsArray = kind == Kind::Array;
            m_inParameters = key == "parameters" && kind == Kind::Object;
            m_inRows = key == "rows" && kind == Kind::Array;
            return;
        }
        if (depth == 2 && m_inParameters && m_stack.back() == '{') {
            for (int i = 0; i < 5; ++i)
                if (key == kParameterKeys[i])
                    parameters[size_t(i)] =
                        kind == Kind::Number ? std::optional(m_number) : std::nullopt;
            return;
        }
        if (depth == 2 && m_inRows && m_stack.back() == '[') {
            if (kind == Kind::Object) {
                m_inRow = true;
                // A fresh RowObject keeps texts and marks of the row before from leaking into this
                // one.
                m_current = RowObject{};
                m_current.line = m_source.line();
            } else {
                rowProblems.push_back(
                    {m_source.line(), QCoreApplication::translate("TableJson", "记录应为对象")});
            }
            return;
        }
        if (depth == 3 && m_inRow) {
            const int c = columnOf(key);
            if (c < 0) return;
            const RelationColumn& column = kRelationColumns[size_t(c)];
            if (column.jsonIndex < 0) {
                m_current.good[size_t(c)] = kind == Kind::Text;
                column.of(m_current.row) = kind == Kind::Text ? m_text : QString();
            } else {
                // Judged only when the array ends, so a string or number in its place stays marked
                // as faulty.
                m_current.good[size_t(c)] = false;
                m_current.arrayTexts[size_t(c)] = 0;
                m_rowArray = kind == Kind::Array ? c : -1;
            }
            return;
        }
        if (depth == 4 && m_inRow && m_rowArray >= 0 && m_stack.back() == '[') {
            int& count = m_current.arrayTexts[size_t(m_rowArray)];
            // With the array's first column at 5 and one text already read, the next text belongs
            // to column 6.
            const int at = m_rowArray + count;
            if (kind != Kind::Text || count < 0) {
                count = -1000000;  // never the right count again
                return;
            }
            // A surplus text is counted but not stored: it must not spill into the column after
            // the array, yet it has to make the count wrong.
            if (count < arraySize(kRelationColumns[size_t(m_rowArray)]))
                kRelationColumns[size_t(at)].of(m_current.row) = m_text;
            ++count;
        }
    }

    // The value that opened last ended.
    void closed() {
        // Reached with one container open, so values nested inside the version do not end it
        // early.
        if (m_stack.size() == 1 && !m_keys.empty() && m_keys.back() == "version" && !version)
            versionTo = qsizetype(m_source.Tell());
        if (m_stack.size() == 1) {
            m_inParameters = false;
            m_inRows = false;
        }
    }

    void endRow() {
        m_inRow = false;
        bool good = true;
        for (size_t c = 0; c < kRelationColumns.size(); ++c) {
            const RelationColumn& column = kRelationColumns[c];
            // Columns without a key are not in the file, and later columns of an array are covered
            // by its first, which gives one fault per member.
            if (column.jsonKey == nullptr || column.jsonIndex > 0 || m_current.good[c]) continue;
            good = false;
            const QString key = QLatin1String(column.jsonKey);
            rowProblems.push_back(
                {m_current.line,
                 column.jsonIndex < 0
                     ? QCoreApplication::translate("TableJson", "%1应为字符串").arg(key)
                     : QCoreApplication::translate("TableJson", "%1应为%2个字符串")
                           .arg(key)
                           .arg(arraySize(column))});
        }
        // A row with a faulty member is reported but not handed on, so the checks behind the sink
        // do not see it.
        if (good) m_onRow(std::move(m_current.row), m_current.line);
    }

    const JsonSource& m_source;
    const TableRowSink& m_onRow;
    std::vector<char> m_stack;
    std::vector<QByteArray> m_keys;  // the last key of each open object
    QString m_text;
    double m_number = 0;
    QJsonValue m_scalar;
    bool m_inParameters = false, m_inRows = false, m_inRow = false;
    int m_rowArray = -1;  // the column of the array member being read
    RowObject m_current;
};

// The version as the message quotes it: compact JSON, "null" when there is none.
QString versionText(const TableJsonHandler& h, const QByteArray& bytes) {
    QJsonValue v;
    if (h.version) {
        v = *h.version;
    } else if (h.versionFrom >= 0 && h.versionTo > h.versionFrom) {
        // The bytes start right after the key, so they still hold the colon, perhaps with spaces
        // around it: " : [1]" is cut down to " [1]".
        QByteArray value = bytes.mid(h.versionFrom, h.versionTo - h.versionFrom).trimmed();
        if (value.startsWith(':')) value = value.mid(1);
        // Wrapped in an array because the value is only a part of a document; at(0) takes it out
        // again. The same is done below for writing, where the brackets are cut off afterwards, so
        // a scalar can be quoted too.
        v = QJsonDocument::fromJson("[" + value + "]").array().at(0);
    }
    return QString::fromUtf8(
        QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
}

}  // namespace

// Leaves the rows array open; the text is only complete JSON once tail() has been added.
QByteArray TableJsonWriter::head(const std::optional<SystemParameters>& parameters) const {
    QByteArray out = "{\n  \"format\": ";
    appendText(out, kTableJsonFormat);
    out += ",\n  \"version\": " + QByteArray::number(kTableJsonVersion) + ",\n";
    if (parameters) {
        SystemParameters p = *parameters;
        out += "  \"parameters\": {";
        for (int i = 0; i < 5; ++i) {
            if (i > 0) out += ", ";
            out += QByteArray("\"") + kParameterKeys[i] +
                   "\": " + QByteArray::number(*parameterField(p, i));
        }
        out += "},\n";
    }
    out += "  \"rows\": [";
    return out;
}

QByteArray TableJsonWriter::row(const RelationRow& row) {
    // The comma goes before each row but the first, so the writer need not know which row is the
    // last.
    QByteArray out = m_rows++ == 0 ? "\n    " : ",\n    ";
    appendRow(out, row);
    return out;
}

QByteArray TableJsonWriter::tail() const {
    // With no rows the bracket closes at once and the file shows "rows": [].
    return m_rows == 0 ? "]\n}\n" : "\n  ]\n}\n";
}

QByteArray encodeTableJson(const std::vector<RelationRow>& rows,
                           const std::optional<SystemParameters>& parameters) {
    TableJsonWriter writer;
    QByteArray out = writer.head(parameters);
    for (const RelationRow& r : rows) out += writer.row(r);
    return out + writer.tail();
}

QByteArray jsonText(const QString& text) {
    QByteArray out;
    appendText(out, text);
    return out;
}

int jsonLineAt(const QByteArray& bytes, qsizetype offset) {
    offset = qBound<qsizetype>(0, offset, bytes.size());
    return 1 + int(std::count(bytes.constBegin(), bytes.constBegin() + offset, '\n'));
}

// Parses the whole document into memory, unlike readTableJson. problems is written through without
// a test, so it must not be null when a fault can occur.
std::optional<QJsonObject> openJsonOfFormat(const QByteArray& bytes, const QString& format,
                                            const QString& notThisFormat,
                                            std::vector<TableFileProblem>* problems) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        problems->push_back({jsonLineAt(bytes, error.offset),
                             QCoreApplication::translate("TableJson", "JSON格式错误：%1")
                                 .arg(error.errorString())});
        return std::nullopt;
    }
    if (!doc.isObject() || doc.object().value(QStringLiteral("format")) != format) {
        problems->push_back({1, notThisFormat});
        return std::nullopt;
    }
    return doc.object();
}

TableFileContent decodeTableJson(const QByteArray& bytes) {
    TableFileContent content;
    const bool whole = readTableJson(
        bytes,
        [&content](RelationRow&& r, int line) {
            content.rows.push_back(std::move(r));
            content.rowLines.push_back(line);
        },
        content.problems, &content.parameters);
    // Rows may have been collected before the fault that ended the reading; they are dropped here,
    // and the problems stay.
    if (!whole) {
        content.rows.clear();
        content.rowLines.clear();
    }
    return content;
}

// False means that the rows already given to onRow do not count. True may still come with
// problems, from the parameters or single rows. The parameters are written only when all five are
// good; otherwise the caller's value is left as it was.
bool readTableJson(const QByteArray& bytes, const TableRowSink& onRow,
                   std::vector<TableFileProblem>& problems,
                   std::optional<SystemParameters>* parameters) {
    JsonSource source(bytes);
    TableJsonHandler handler(source, onRow);
    if (!readJsonSource(bytes, source, handler, problems)) return false;
    if (!handler.rootIsObject || handler.format != kTableJsonFormat) {
        problems.push_back(
            {1, QCoreApplication::translate("TableJson", "不是Zarvo表格文件(format应为\"%1\")")
                    .arg(kTableJsonFormat)});
        return false;
    }
    // The type is tested before the value, so a version written as a string is refused even if its
    // digits match.
    if (!handler.version || !handler.version->isDouble() || !isWhole(handler.version->toDouble()) ||
        handler.version->toDouble() != double(kTableJsonVersion)) {
        problems.push_back({1, QCoreApplication::translate("TableJson", "不支持的版本：%1")
                                   .arg(versionText(handler, bytes))});
        return false;
    }
    if (handler.parametersLine > 0) {
        const int line = handler.parametersLine;
        if (!handler.parametersIsObject) {
            problems.push_back(
                {line, QCoreApplication::translate("TableJson", "parameters应为对象")});
        } else {
            SystemParameters p;
            bool good = true;
            for (int i = 0; i < 5; ++i) {
                const std::optional<double> v = handler.parameters[size_t(i)];
                const auto [low, high] = parameterRange(i);
                // A missing key and a value that is no number both arrive here as empty. The range
                // is tested on the double, before the conversion to int, so a huge number cannot
                // overflow; voice 2 fails against 0 to 1.
                if (!v || !isWhole(*v) || *v < low || *v > high) {
                    problems.push_back({line, QCoreApplication::translate(
                                                  "TableJson", "参数%1应为%2到%3之间的整数")
                                                  .arg(QLatin1String(kParameterKeys[i]))
                                                  .arg(low)
                                                  .arg(high)});
                    good = false;
                } else {
                    *parameterField(p, i) = int(*v);
                }
            }
            if (good) *parameters = p;
        }
    }
    if (!handler.rowsIsArray) {
        problems.push_back({1, QCoreApplication::translate("TableJson", "缺少rows数组")});
        return false;
    }
    // Added last, so a document refused above reports that one reason and not its rows' faults as
    // well. checkedRows sorts the list by line afterwards; decodeTableJson leaves it in this
    // order.
    problems.insert(problems.end(), handler.rowProblems.begin(), handler.rowProblems.end());
    return true;
}

}  // namespace zarvo
