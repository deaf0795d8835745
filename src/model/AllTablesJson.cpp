#include "model/AllTablesJson.h"

#include "model/ConfigNames.h"
#include "model/TableJson.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace zarvo {

namespace {

// Where each entry of "files" starts, and the bytes of the object that opens inside each entry
// (its table), in a well-formed document.
struct EntrySpans {
    std::vector<qsizetype> entryStarts;
    std::vector<std::pair<qsizetype, qsizetype>> tables;  // from, to (past the closing brace)
};

EntrySpans entrySpans(const QByteArray& bytes) {
    EntrySpans spans;
    std::vector<char> stack;
    qsizetype tableFrom = -1;
    bool inString = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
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
            const bool entryOpen = stack.size() == 3 && stack[1] == '[' && stack[2] == '{';
            if (c == '{' && stack.size() == 2 && stack[0] == '{' && stack[1] == '[')
                spans.entryStarts.push_back(i);
            if (c == '{' && entryOpen) tableFrom = i;
            stack.push_back(c);
        } else if ((c == '}' || c == ']') && !stack.empty()) {
            stack.pop_back();
            if (stack.size() == 3 && tableFrom >= 0) {
                spans.tables.push_back({tableFrom, i + 1});
                tableFrom = -1;
            }
        }
    }
    return spans;
}

}  // namespace

QByteArray encodeAllTablesJson(const std::vector<NamedTable>& tables) {
    QByteArray out = "{\n  \"format\": ";
    out += jsonText(kAllTablesJsonFormat);
    out += ",\n  \"version\": " + QByteArray::number(kAllTablesJsonVersion) + ",\n";
    out += "  \"files\": [";
    for (size_t t = 0; t < tables.size(); ++t) {
        out += t == 0 ? "\n    {\"name\": " : ",\n    {\"name\": ";
        out += jsonText(tables[t].name);
        out += ", \"table\": ";
        QByteArray table = encodeTableJson(tables[t].rows, std::nullopt);
        table.chop(1);  // its closing newline
        // Raw newlines stand only between the table's tokens, never inside a text.
        table.replace('\n', "\n      ");
        out += table + '}';
    }
    out += tables.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

AllTablesContent decodeAllTablesJson(const QByteArray& bytes) {
    AllTablesContent content;
    const std::optional<QJsonObject> opened =
        openJsonOfFormat(bytes, kAllTablesJsonFormat,
                         QCoreApplication::translate(
                             "AllTablesJson", "不是Zarvo全部配置文件的备份(format应为\"%1\")")
                             .arg(kAllTablesJsonFormat),
                         &content.problems);
    if (!opened) return content;
    const QJsonObject& top = *opened;
    const QJsonValue version = top.value(QStringLiteral("version"));
    if (!version.isDouble() || version.toDouble() != kAllTablesJsonVersion) {
        content.problems.push_back(
            {1,
             QCoreApplication::translate("AllTablesJson", "不支持的版本：%1")
                 .arg(version.isDouble() ? QString::number(version.toDouble())
                                         : QCoreApplication::translate("AllTablesJson", "(无)"))});
        return content;
    }
    const QJsonValue filesValue = top.value(QStringLiteral("files"));
    if (!filesValue.isArray()) {
        content.problems.push_back(
            {1, QCoreApplication::translate("AllTablesJson", "缺少files数组")});
        return content;
    }
    const QJsonArray files = filesValue.toArray();
    const EntrySpans spans = entrySpans(bytes);
    QSet<QString> seen;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const size_t at = size_t(i);
        const int line =
            at < spans.entryStarts.size() ? jsonLineAt(bytes, spans.entryStarts[at]) : 1;
        const QJsonObject entry = files[i].toObject();
        const QJsonValue nameValue = entry.value(QStringLiteral("name"));
        const QJsonValue tableValue = entry.value(QStringLiteral("table"));
        if (!files[i].isObject() || !nameValue.isString() || !tableValue.isObject()) {
            content.problems.push_back(
                {line, QCoreApplication::translate(
                           "AllTablesJson", "每个配置文件应为含name字符串和table对象的对象")});
            continue;
        }
        const QString name = nameValue.toString();
        auto problem = [&](int atLine, const QString& text) {
            content.problems.push_back(
                {atLine,
                 QCoreApplication::translate("AllTablesJson", "配置文件 %1：%2").arg(name, text)});
        };
        if (name.isEmpty()) {
            content.problems.push_back(
                {line, QCoreApplication::translate("AllTablesJson", "配置文件名称为空")});
        } else if (const QString unsafe = unsafeConfigNameMessage(name); !unsafe.isEmpty()) {
            problem(line, unsafe);
        } else if (seen.contains(name)) {
            problem(line, QCoreApplication::translate("AllTablesJson", "名称重复"));
        }
        seen.insert(name);

        // The table's own bytes where they can be told, so that its lines count in the whole
        // document; otherwise (an unusual layout) the table written anew, its lines its own.
        QByteArray tableBytes;
        int firstLine = 1;
        if (at < spans.tables.size()) {
            const auto [from, to] = spans.tables[at];
            const QByteArray slice = bytes.mid(from, to - from);
            if (QJsonDocument::fromJson(slice).object() == tableValue.toObject()) {
                tableBytes = slice;
                firstLine = jsonLineAt(bytes, from);
            }
        }
        if (tableBytes.isEmpty()) tableBytes = QJsonDocument(tableValue.toObject()).toJson();
        TableFileContent table = decodeTableFile(TableFileFormat::Json, tableBytes);
        for (const TableFileProblem& p : table.problems) problem(p.line + firstLine - 1, p.text);
        content.tables.push_back({name, std::move(table.rows)});
    }
    std::stable_sort(
        content.problems.begin(), content.problems.end(),
        [](const TableFileProblem& a, const TableFileProblem& b) { return a.line < b.line; });
    return content;
}

}  // namespace zarvo
