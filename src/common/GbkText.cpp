#include "common/GbkText.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace zarvo::gbk {

namespace {

// Opening the converter costs more than encoding a short text, and a table's check and image
// encode thousands of them: each thread keeps one while it encodes without error. A failed
// text drops it, so no state of that failure reaches the next text.
std::optional<QStringEncoder>& encoder() {
    thread_local std::optional<QStringEncoder> gbk;
    if (!gbk) gbk.emplace("GBK", QStringConverter::Flag::Stateless);
    return gbk;
}

bool isAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

}  // namespace

std::optional<QByteArray> encode(const QString& text) {
    std::optional<QStringEncoder>& gbk = encoder();
    if (!gbk->isValid()) return std::nullopt;
    // GBK's single bytes are ASCII's: most codes, names and file names need no converter.
    if (isAscii(text)) return text.toLatin1();
    QByteArray bytes = gbk->encode(text);
    if (gbk->hasError()) {
        gbk.reset();
        return std::nullopt;
    }
    return bytes;
}

QString decode(const QByteArray& bytes) {
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

int byteLength(const QString& text) {
    const auto bytes = encode(text);
    return bytes ? static_cast<int>(bytes->size()) : -1;
}

}  // namespace zarvo::gbk
