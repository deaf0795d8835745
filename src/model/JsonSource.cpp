/*
 * Turns a string the reader delivered back into the document's text: plain runs are decoded from
 * UTF-8 whole, and each escape between them becomes one UTF-16 unit.
 */
#include "model/JsonSource.h"

#include <cstring>

namespace zarvo {

QString JsonSource::text(const char* s, size_t n) {
    if (std::memchr(s, '\\', n) == nullptr) return QString::fromUtf8(s, qsizetype(n));
    QString out;
    size_t plain = 0;
    for (size_t i = 0; i < n; ++i) {
        if (s[i] != '\\') continue;
        out += QString::fromUtf8(s + plain, qsizetype(i - plain));
        if (i + 1 < n && s[i + 1] == 'u' && i + 6 <= n) {
            out += QChar(char16_t(QByteArrayView(s + i + 2, 4).toUShort(nullptr, 16)));
            i += 5;
        } else {
            out += QLatin1Char('\\');
            ++i;
        }
        plain = i + 1;
    }
    out += QString::fromUtf8(s + plain, qsizetype(n - plain));
    return out;
}

}  // namespace zarvo
