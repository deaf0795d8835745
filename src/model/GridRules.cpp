#include "model/GridRules.h"

#include "common/GbkText.h"

namespace zarvo {

bool acceptDisplayText(const QString& text, QString* message) {
    const int bytes = gbk::byteLength(text);
    if (bytes >= 0 && bytes <= kDisplayTextMaxBytes) return true;
    if (message) *message = kDisplayTextMessage;
    return false;
}

QString storedDisplayText(const QString& text) {
    if (text.isEmpty()) return text;
    // Keep whole characters: the rightmost ones that fit in four bytes, padded with spaces.
    QString kept;
    int bytes = 0;
    for (qsizetype i = text.size(); i > 0; --i) {
        const QString ch = text.mid(i - 1, 1);
        const int len = qMax(1, gbk::byteLength(ch));
        if (bytes + len > kDisplayTextMaxBytes) break;
        kept.prepend(ch);
        bytes += len;
    }
    return (QString(kDisplayTextMaxBytes - bytes, QLatin1Char(' ')) + kept).toLower();
}

int keyCountFromText(const QString& text) {
    qint64 n = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        n = n * 10 + (c.unicode() - '0');
        if (n > 1000000) break;  // far above any usable count; stops overflow
    }
    return static_cast<int>(n);
}

}  // namespace zarvo
