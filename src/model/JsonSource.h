#pragma once

#include "model/TableJson.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QString>

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <string>
#include <vector>

namespace zarvo {

// The bytes of a JSON document as RapidJSON's reader takes them (its input stream), counting
// lines. Two kinds of escape inside a string are handed on changed, since RapidJSON refuses or
// alters them and the writer writes them for texts that hold them: an escaped backslash goes on
// escaped twice, and the escape of a lone surrogate, the byte order mark or a noncharacter goes
// on with its backslash escaped, so that the reader's text holds it as "\uXXXX" for text() to
// undo.
class JsonSource {
public:
    using Ch = char;
    explicit JsonSource(QByteArrayView bytes) : m_bytes(bytes) {}

    Ch Peek() {
        fill();
        return m_at < m_out.size() ? m_out[m_at] : '\0';
    }
    Ch Take() {
        fill();
        return m_at < m_out.size() ? m_out[m_at++] : '\0';
    }
    // The offset in the document of what is read next.
    size_t Tell() const { return size_t(m_from); }
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    size_t PutEnd(Ch*) { return 0; }

    int line() const { return m_line; }

    // A text as this stream handed it on: "\\" is a backslash, "\uXXXX" the code unit XXXX.
    static QString text(const char* s, size_t n);

private:
    int hexAt(qsizetype at) const {
        if (at + 4 > m_bytes.size()) return -1;
        bool ok = false;
        const int v = QByteArrayView(m_bytes.data() + at, 4).toInt(&ok, 16);
        return ok && m_bytes[at] != '+' && m_bytes[at] != '-' ? v : -1;
    }
    static bool keptByUs(int u) {
        return (u >= 0xD800 && u <= 0xDFFF) || u == 0xFEFF || (u >= 0xFDD0 && u <= 0xFDEF) ||
               u >= 0xFFFE;
    }
    void fill() {
        if (m_at < m_out.size() || m_from >= m_bytes.size()) return;
        m_out.clear();
        m_at = 0;
        const char c = m_bytes[m_from];
        if (c == '\n') ++m_line;
        if (!m_inString || c != '\\' || m_from + 1 >= m_bytes.size()) {
            if (c == '"') m_inString = !m_inString;
            m_out += c;
            ++m_from;
            return;
        }
        const char next = m_bytes[m_from + 1];
        if (next == '\\') {
            m_out = "\\\\\\\\";
            m_from += 2;
            return;
        }
        const int u = next == 'u' ? hexAt(m_from + 2) : -1;
        if (u < 0) {
            m_out.append(m_bytes.data() + m_from, 2);
            m_from += 2;
            return;
        }
        const bool pair = u >= 0xD800 && u <= 0xDBFF && m_from + 12 <= m_bytes.size() &&
                          m_bytes[m_from + 6] == '\\' && m_bytes[m_from + 7] == 'u' &&
                          hexAt(m_from + 8) >= 0xDC00 && hexAt(m_from + 8) <= 0xDFFF;
        if (pair) {
            m_out.append(m_bytes.data() + m_from, 12);
            m_from += 12;
        } else if (keptByUs(u)) {
            m_out = "\\\\";
            m_out.append(m_bytes.data() + m_from + 1, 5);
            m_from += 6;
        } else {
            m_out.append(m_bytes.data() + m_from, 6);
            m_from += 6;
        }
    }

    QByteArrayView m_bytes;
    qsizetype m_from = 0;  // the next byte of the document
    std::string m_out;     // what the reader takes before the next byte
    size_t m_at = 0;
    int m_line = 1;
    bool m_inString = false;
};

// Runs RapidJSON's SAX reader over bytes into the handler made with the stream (a handler keeps
// the stream to ask it for lines and offsets). False, with the syntax error at its line
// appended to problems, when the bytes are not well-formed JSON.
template <class Handler>
bool readJsonSource(const QByteArray& bytes, JsonSource& source, Handler& handler,
                    std::vector<TableFileProblem>& problems) {
    rapidjson::Reader reader;
    const rapidjson::ParseResult result =
        reader.Parse<rapidjson::kParseValidateEncodingFlag>(source, handler);
    if (!result.IsError()) return true;
    problems.push_back({jsonLineAt(bytes, qsizetype(result.Offset())),
                        QCoreApplication::translate("TableJson", "JSON格式错误：%1")
                            .arg(QString::fromUtf8(rapidjson::GetParseError_En(result.Code())))});
    return false;
}

}  // namespace zarvo
