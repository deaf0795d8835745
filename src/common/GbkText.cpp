#include "common/GbkText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace zarvo::gbk {

std::optional<QByteArray> encode(const QString& text) {
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    if (!encoder.isValid()) return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) return std::nullopt;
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
