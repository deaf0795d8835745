/*
 * Writes and reads a backup that holds several configuration tables in one JSON document. Writing
 * wraps each table's own JSON in an entry with its name. Reading takes two passes: OutlineHandler
 * follows the whole document and notes where each entry's table begins and ends, then
 * readAllTablesJson hands those byte ranges to readTableRows one after another. Rows go out
 * through callbacks, and decodeAllTablesJson is a thin layer that collects them.
 */
#include "model/AllTablesJson.h"

#include "model/ConfigNames.h"
#include "model/JsonSource.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <optional>
#include <string>

namespace zarvo {

namespace {

// A table's piece of the document, one level further in. Raw newlines stand only between the
// table's tokens, never inside a text.
QByteArray indented(QByteArray bytes) {
    // The first line gets no extra spaces, because it continues the line that holds the "table"
    // key.
    return bytes.replace('\n', "\n      ");
}

// One entry of "files" as the outline found it.
struct Entry {
    int line = 0;
    bool isObject = false;
    std::optional<QString> name;  // when it is a text
    qsizetype tableFrom = -1;     // the table's bytes, when it is an object
    qsizetype tableTo = -1;
    int tableLine = 0;  // the line its opening brace stands on
};

// The outline of the document, read with RapidJSON's SAX reader: the top object's format,
// version and files, and each entry's name and where its table stands. What a table holds is
// passed over here and read where it stands afterwards.
class OutlineHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, OutlineHandler> {
public:
    explicit OutlineHandler(const JsonSource& source) : m_source(source) {}

    bool rootIsObject = false;
    std::optional<QString> format;
    std::optional<double> version;
    bool filesIsArray = false;
    std::vector<Entry> entries;

    bool Default() { return value(Kind::Other); }  // null, true, false
    bool Int(int i) { return number(i); }
    bool Uint(unsigned u) { return number(u); }
    bool Int64(int64_t i) { return number(double(i)); }
    bool Uint64(uint64_t u) { return number(double(u)); }
    bool Double(double d) { return number(d); }
    bool String(const char* s, rapidjson::SizeType n, bool) {
        // Stored before value() runs, which copies m_text when the string turns out to be the
        // format or a name.
        m_text = JsonSource::text(s, n);
        return value(Kind::Text);
    }
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        m_key.assign(s, n);
        return true;
    }
    bool StartObject() {
        // value() must run before the push: it judges the new object by the depth of its parent.
        value(Kind::Object);
        m_stack.push_back('{');
        return true;
    }
    bool EndObject(rapidjson::SizeType) {
        m_stack.pop_back();
        // Three values still open after the pop are the root, the files array and the entry, so
        // the object that just closed is the table. m_inTable tells it from other objects that end
        // at this depth. Tell() now stands past the closing brace, which makes tableTo an
        // exclusive end.
        if (m_stack.size() == 3 && m_inTable) {
            entries.back().tableTo = qsizetype(m_source.Tell());
            m_inTable = false;
        }
        if (m_stack.size() == 2) m_inEntry = false;
        return true;
    }
    bool StartArray() {
        value(Kind::Array);
        m_stack.push_back('[');
        return true;
    }
    bool EndArray(rapidjson::SizeType) {
        m_stack.pop_back();
        if (m_stack.size() == 1) m_inFiles = false;
        return true;
    }

private:
    enum class Kind { Text, Number, Object, Array, Other };

    bool number(double d) {
        m_number = d;
        return value(Kind::Number);
    }

    // A value begins at the current depth; a key names it inside an object.
    bool value(Kind kind) {
        // The depth tells what a value is. In {"files": [{"name": "a"}]} the root begins at depth
        // 0, the array at 1, the entry at 2 and the text "a" at 3. Deeper values belong to a table
        // or to something unknown and are ignored.
        switch (m_stack.size()) {
            case 0:
                rootIsObject = kind == Kind::Object;
                break;
            case 1:
                if (m_key == "format")
                    format = kind == Kind::Text ? std::optional<QString>(m_text) : std::nullopt;
                else if (m_key == "version")
                    version = kind == Kind::Number ? std::optional<double>(m_number) : std::nullopt;
                else if (m_key == "files")
                    filesIsArray = m_inFiles = kind == Kind::Array;
                break;
            case 2:
                // Other arrays or objects in the root also have values at depth 2, so the depth
                // alone does not make an entry.
                if (m_inFiles) {
                    entries.push_back({m_source.line(), kind == Kind::Object, {}, -1, -1, 0});
                    m_inEntry = kind == Kind::Object;
                }
                break;
            case 3:
                if (!m_inEntry) break;
                if (m_key == "name") {
                    // A repeated key overwrites the earlier value, so a later name that is not a
                    // text leaves the entry without one.
                    entries.back().name =
                        kind == Kind::Text ? std::optional<QString>(m_text) : std::nullopt;
                } else if (m_key == "table") {
                    Entry& e = entries.back();
                    // Clears the range of an earlier "table" key in the same entry; if the new
                    // value is not an object, the entry is refused later.
                    e.tableFrom = e.tableTo = -1;
                    if (kind == Kind::Object) {
                        // The reader has taken the opening brace.
                        e.tableFrom = qsizetype(m_source.Tell()) - 1;
                        e.tableLine = m_source.line();
                        m_inTable = true;
                    }
                }
                break;
            default:
                break;
        }
        return true;
    }

    const JsonSource& m_source;
    // Its size is the depth that value(), EndObject() and EndArray() go by.
    std::string m_stack;  // '{' and '[' of the values open around the reader
    std::string m_key;    // the last key read
    QString m_text;
    double m_number = 0;
    bool m_inFiles = false;
    bool m_inEntry = false;
    bool m_inTable = false;
};

}  // namespace

QByteArray AllTablesJsonWriter::head() const {
    QByteArray out = "{\n  \"format\": ";
    out += jsonText(kAllTablesJsonFormat);
    out += ",\n  \"version\": " + QByteArray::number(kAllTablesJsonVersion) + ",\n";
    return out + "  \"files\": [";
}

QByteArray AllTablesJsonWriter::beginTable(const QString& name) {
    // A fresh writer for each table, so no state carries over from the one before.
    m_table = TableJsonWriter();
    QByteArray out = m_tables++ == 0 ? "\n    {\"name\": " : ",\n    {\"name\": ";
    out += jsonText(name);
    out += ", \"table\": ";
    return out + indented(m_table.head(std::nullopt));
}

QByteArray AllTablesJsonWriter::row(const RelationRow& row) {
    return indented(m_table.row(row));
}

QByteArray AllTablesJsonWriter::endTable() {
    // Left in place, that newline would be indented too and push the entry's closing brace onto a
    // line of its own.
    return indented(m_table.tail().chopped(1)) + '}';  // without the table's closing newline
}

QByteArray AllTablesJsonWriter::tail() const {
    // Without tables the array closes on the line it opened on, as "files": [].
    return m_tables == 0 ? "]\n}\n" : "\n  ]\n}\n";
}

QByteArray encodeAllTablesJson(const std::vector<NamedTable>& tables) {
    AllTablesJsonWriter writer;
    QByteArray out = writer.head();
    for (const NamedTable& t : tables) {
        out += writer.beginTable(t.name);
        for (const RelationRow& r : t.rows) out += writer.row(r);
        out += writer.endTable();
    }
    return out + writer.tail();
}

AllTablesReading readAllTablesJson(const QByteArray& bytes,
                                   const std::function<void(const QString& name)>& onTable,
                                   const TableRowSink& onRow) {
    AllTablesReading reading;
    std::vector<TableFileProblem>& problems = reading.problems;
    JsonSource source(bytes);
    OutlineHandler outline(source);
    // The outline is complete before any callback runs, so a document refused here or by the next
    // three checks delivers no table or row.
    if (!readJsonSource(bytes, source, outline, problems)) return reading;
    // A missing format is an empty optional, which compares unequal to the expected text and is
    // refused as well.
    if (!outline.rootIsObject || outline.format != kAllTablesJsonFormat) {
        problems.push_back({1, QCoreApplication::translate(
                                   "AllTablesJson", "不是Zarvo全部配置文件的备份(format应为\"%1\")")
                                   .arg(kAllTablesJsonFormat)});
        return reading;
    }
    // The version is compared as a double, so 1.0 passes like 1.
    if (!outline.version || *outline.version != kAllTablesJsonVersion) {
        problems.push_back(
            {1, QCoreApplication::translate("AllTablesJson", "不支持的版本：%1")
                    .arg(outline.version ? QString::number(*outline.version)
                                         : QCoreApplication::translate("AllTablesJson", "(无)"))});
        return reading;
    }
    if (!outline.filesIsArray) {
        problems.push_back({1, QCoreApplication::translate("AllTablesJson", "缺少files数组")});
        return reading;
    }

    QSet<QString> seen;
    for (const Entry& e : outline.entries) {
        if (!e.isObject || !e.name || e.tableFrom < 0 || e.tableTo < 0) {
            problems.push_back(
                {e.line, QCoreApplication::translate(
                             "AllTablesJson", "每个配置文件应为含name字符串和table对象的对象")});
            // Such an entry is not counted in tables and reaches neither callback.
            continue;
        }
        const QString& name = *e.name;
        auto problem = [&](int atLine, const QString& text) {
            problems.push_back(
                {atLine,
                 QCoreApplication::translate("AllTablesJson", "配置文件 %1：%2").arg(name, text)});
        };
        // A bad name is reported but does not skip the table, so faults in its rows are found in
        // the same run.
        if (name.isEmpty()) {
            problems.push_back(
                {e.line, QCoreApplication::translate("AllTablesJson", "配置文件名称为空")});
        } else if (const QString unsafe = unsafeConfigNameMessage(name); !unsafe.isEmpty()) {
            problem(e.line, unsafe);
        } else if (seen.contains(name)) {
            problem(e.line, QCoreApplication::translate("AllTablesJson", "名称重复"));
        }
        seen.insert(name);

        // The table's own bytes, read where they stand; its lines count in the whole document.
        ++reading.tables;
        if (onTable) onTable(name);
        const int shift = e.tableLine - 1;
        const QByteArray table =
            QByteArray::fromRawData(bytes.constData() + e.tableFrom, e.tableTo - e.tableFrom);
        const TableFileReading read =
            readTableRows(TableFileFormat::Json, table, [&](RelationRow&& r, int line) {
                if (onRow) onRow(std::move(r), line + shift);
            });
        reading.rows += read.rows;
        for (const TableFileProblem& p : read.problems) problem(p.line + shift, p.text);
    }
    // The stable sort keeps problems on the same line in the order they were found, so a fault in
    // an entry's name stays ahead of its table's.
    std::stable_sort(
        problems.begin(), problems.end(),
        [](const TableFileProblem& a, const TableFileProblem& b) { return a.line < b.line; });
    return reading;
}

AllTablesContent decodeAllTablesJson(const QByteArray& bytes) {
    AllTablesContent content;
    AllTablesReading reading = readAllTablesJson(
        bytes,
        [&content](const QString& name) {
            content.tables.push_back({name, {}});
        },
        [&content](RelationRow&& r, int) { content.tables.back().rows.push_back(std::move(r)); });
    // Tables are filled even when there are problems, so callers need to check ok() before using
    // them.
    content.problems = std::move(reading.problems);
    return content;
}

}  // namespace zarvo
