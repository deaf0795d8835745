#include "model/TableJson.h"

#include "common/RelationColumns.h"
#include "model/ParameterFields.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace zarvo {

namespace {

// A JSON string: quote, backslash, control characters, lone surrogates, the byte order mark and
// noncharacters escaped, everything else as UTF-8.
void appendText(QByteArray& out, const QString& text) {
    out += '"';
    qsizetype plainFrom = 0;
    auto flush = [&](qsizetype to) {
        out += QStringView(text).mid(plainFrom, to - plainFrom).toUtf8();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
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

// The line of each object that opens directly inside an array of the top-level object, in
// order: the rows of a well-formed document.
std::vector<int> rowObjectLines(const QByteArray& bytes) {
    std::vector<int> lines;
    std::vector<char> stack;
    int line = 1;
    bool inString = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n') ++line;
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (c == '{' && stack.size() == 2 && stack[0] == '{' && stack[1] == '[')
                lines.push_back(line);
            stack.push_back(c);
        } else if ((c == '}' || c == ']') && !stack.empty()) {
            stack.pop_back();
        }
    }
    return lines;
}

const char* const kParameterKeys[] = {"sound", "time", "num", "pause", "voice"};

int* parameterField(SystemParameters& p, int i) {
    int* fields[] = {&p.sound, &p.time, &p.num, &p.pause, &p.voice};
    return fields[i];
}

// The parameter dialog's range of each key of kParameterKeys.
std::pair<int, int> parameterRange(int i) {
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

// A whole number that fits a qint64. The range is checked before anything is converted:
// converting a double beyond it (1e98, say) is undefined.
bool isInteger(const QJsonValue& v) {
    if (!v.isDouble()) return false;
    const double d = v.toDouble();
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    return std::isfinite(d) && d >= -kLimit && d < kLimit && d == std::trunc(d);
}

}  // namespace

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
    QByteArray out = m_rows++ == 0 ? "\n    " : ",\n    ";
    appendRow(out, row);
    return out;
}

QByteArray TableJsonWriter::tail() const {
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
    const std::optional<QJsonObject> opened = openJsonOfFormat(
        bytes, kTableJsonFormat,
        QCoreApplication::translate("TableJson", "不是Zarvo表格文件(format应为\"%1\")")
            .arg(kTableJsonFormat),
        &content.problems);
    if (!opened) return content;
    const QJsonObject& top = *opened;
    const QJsonValue version = top.value(QStringLiteral("version"));
    if (!isInteger(version) || version.toInteger() != kTableJsonVersion) {
        content.problems.push_back(
            {1, QCoreApplication::translate("TableJson", "不支持的版本：%1")
                    .arg(QString::fromUtf8(QJsonDocument(QJsonArray{version})
                                               .toJson(QJsonDocument::Compact)
                                               .mid(1)
                                               .chopped(1)))});
        return content;
    }

    if (top.contains(QStringLiteral("parameters"))) {
        const QJsonValue pv = top.value(QStringLiteral("parameters"));
        const int line = jsonLineAt(bytes, bytes.indexOf("\"parameters\""));
        if (!pv.isObject()) {
            content.problems.push_back(
                {line, QCoreApplication::translate("TableJson", "parameters应为对象")});
        } else {
            SystemParameters p;
            bool good = true;
            for (int i = 0; i < 5; ++i) {
                const QJsonValue v = pv.toObject().value(QLatin1String(kParameterKeys[i]));
                const auto [low, high] = parameterRange(i);
                if (!isInteger(v) || v.toInteger() < low || v.toInteger() > high) {
                    content.problems.push_back({line, QCoreApplication::translate(
                                                          "TableJson", "参数%1应为%2到%3之间的整数")
                                                          .arg(QLatin1String(kParameterKeys[i]))
                                                          .arg(low)
                                                          .arg(high)});
                    good = false;
                } else {
                    *parameterField(p, i) = int(v.toInteger());
                }
            }
            if (good) content.parameters = p;
        }
    }

    const QJsonValue rowsValue = top.value(QStringLiteral("rows"));
    if (!rowsValue.isArray()) {
        content.problems.push_back({1, QCoreApplication::translate("TableJson", "缺少rows数组")});
        return content;
    }
    const QJsonArray rows = rowsValue.toArray();
    const std::vector<int> lines = rowObjectLines(bytes);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int line = size_t(i) < lines.size() ? lines[size_t(i)] : jsonLineAt(bytes, 0);
        if (!rows[i].isObject()) {
            content.problems.push_back(
                {line, QCoreApplication::translate("TableJson", "记录应为对象")});
            continue;
        }
        const QJsonObject o = rows[i].toObject();
        QStringList faults;
        auto text = [&](const char* key) {
            const QJsonValue v = o.value(QLatin1String(key));
            if (!v.isString())
                faults << QCoreApplication::translate("TableJson", "%1应为字符串")
                              .arg(QLatin1String(key));
            return v.toString();
        };
        // One array member's texts; nothing, with its fault, when it is not n texts.
        auto texts = [&](const char* key, int n) -> std::optional<QJsonArray> {
            const QJsonValue v = o.value(QLatin1String(key));
            const QJsonArray a = v.toArray();
            bool good = v.isArray() && a.size() == qsizetype(n);
            for (qsizetype k = 0; good && k < a.size(); ++k) good = a[k].isString();
            if (good) return a;
            faults << QCoreApplication::translate("TableJson", "%1应为%2个字符串")
                          .arg(QLatin1String(key))
                          .arg(n);
            return std::nullopt;
        };
        RelationRow r;
        std::optional<QJsonArray> array;
        for (const RelationColumn& c : kRelationColumns) {
            if (c.jsonKey == nullptr) continue;
            if (c.jsonIndex < 0)
                c.of(r) = text(c.jsonKey);
            else if (c.jsonIndex == 0)
                array = texts(c.jsonKey, arraySize(c));
            if (c.jsonIndex >= 0 && array) c.of(r) = (*array)[c.jsonIndex].toString();
        }
        if (!faults.isEmpty()) {
            for (const QString& f : faults) content.problems.push_back({line, f});
            continue;
        }
        content.rows.push_back(std::move(r));
        content.rowLines.push_back(line);
    }
    return content;
}

void readTableJson(const QByteArray& bytes, const TableRowSink& onRow,
                   std::vector<TableFileProblem>& problems,
                   std::optional<SystemParameters>* parameters) {
    TableFileContent content = decodeTableJson(bytes);
    for (size_t i = 0; i < content.rows.size(); ++i)
        onRow(std::move(content.rows[i]), content.rowLines[i]);
    problems.insert(problems.end(), content.problems.begin(), content.problems.end());
    *parameters = content.parameters;
}

}  // namespace zarvo
