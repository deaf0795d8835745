#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zarvo::gbk {

// The bytes of text in GBK (code page 936); nullopt when a character has no GBK form.
std::optional<QByteArray> encode(const QString& text);
// Decodes GBK bytes; bytes without a GBK meaning become U+FFFD.
QString decode(const QByteArray& bytes);
// Number of GBK bytes of text, or -1 when it cannot be encoded.
int byteLength(const QString& text);

}  // namespace zarvo::gbk
