/*
 * Checks and normalises grid values: display text is measured in GBK bytes rather than characters,
 * a key is reduced to one upper-case hexadecimal digit, and a key count is read from leading
 * digits.
 */
#include "model/GridRules.h"

#include "common/GbkText.h"

#include <QCoreApplication>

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
    // Works from the right: "中AB1" keeps AB1 in 3 bytes, 中 would make 5, so one space pads the
    // front and the result is " ab1".
    for (qsizetype i = text.size(); i > 0; --i) {
        const QString ch = text.mid(i - 1, 1);
        const int len = qMax(1, gbk::byteLength(ch));
        if (bytes + len > kDisplayTextMaxBytes) break;
        kept.prepend(ch);
        bytes += len;
    }
    return (QString(kDisplayTextMaxBytes - bytes, QLatin1Char(' ')) + kept).toLower();
}

QString storedKey(const QString& text) {
    if (text.size() != 1) return {};
    const QChar c = text.at(0).toUpper();
    const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                     (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    return hex ? QString(c) : QString();
}

QString keyFaultText(const QString& key) {
    return QCoreApplication::translate("GridRules", "键值\"%1\"应为1位十六进制数字（0到9或A到F）")
        .arg(key);
}

int keyCountFromText(const QString& text) {
    qint64 n = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        n = n * 10 + (c.unicode() - '0');
        // Tested after each digit, so n never passes 10000009 and fits an int; "12ab" gives 12.
        if (n > 1000000) break;  // far above any usable count; stops overflow
    }
    return static_cast<int>(n);
}

}  // namespace zarvo
