/*
 * Feeds simulated caller key presses to the host and picks unused caller codes. pressCallerKey
 * hands the press to a waiting learn request, or else to HostCalls with the host's current table.
 * freshFeatureCode gathers the codes in use, then tries random draws and finally a search in
 * order.
 */
#include "simhost/CallerKeypad.h"

#include "protocol/TableRecord.h"
#include "simhost/EmulatedHost.h"

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

namespace zarvo {

KeypadPress pressCallerKey(EmulatedHost& host, HostCalls& calls, const QString& featureCode,
                           const QString& key, qint64 nowMs) {
    KeypadPress out;
    const QString code = featureCode.trimmed();
    if (host.learnWaiting()) {
        // If the host does not take the press, the result stays BadCode; key is not looked at in
        // this branch.
        if (host.queueKeyPress(code)) out.result = KeypadPress::Result::Learned;
        return out;
    }
    static const QString kHex = QStringLiteral("0123456789abcdefABCDEF");
    if (code.size() < 5 || code.size() > 6 ||
        !std::all_of(code.begin(), code.end(), [](QChar c) { return kHex.contains(c); }))
        return out;
    // With A1B2C3, an empty key gives 3 and key 7 gives 7; A1B2C without a key is rejected below.
    const QString pressed = key.trimmed().isEmpty() ? code.mid(5, 1) : key.trimmed();
    if (pressed.isEmpty()) return out;
    out.result = KeypadPress::Result::Acted;
    out.press = calls.press(host.tableImage(), code.left(5), pressed, nowMs);
    return out;
}

QString freshFeatureCode(const EmulatedHost& host, const QStringList& tableCodes,
                         const std::function<quint32()>& draw) {
    QSet<QString> taken;
    for (const QString& c : tableCodes) taken.insert(c.left(5).toUpper());
    const QByteArray image = host.tableImage();
    const auto* b = reinterpret_cast<const quint8*>(image.constData());
    // Starts at 32 to pass over the parameter block.
    for (qsizetype at = TableRecord::kSize; at + TableRecord::kSize <= image.size();
         at += TableRecord::kSize)
        taken.insert(TableRecord::decode(b + at, QString()).code.toUpper());
    for (const QByteArray& p : host.pendingKeyPresses())
        taken.insert(QString::fromLatin1(p.toHex().toUpper()).left(5));

    constexpr quint32 kLast = 0xFFFFE;  // FFFFF is an empty record's code
    auto text = [](quint32 n) {
        return QStringLiteral("%1").arg(n, 5, 16, QLatin1Char('0')).toUpper();
    };
    // Random draws find a free code at once in any real table; a bounded number of them, then
    // the first free code in order, so that even a full range ends.
    for (int tries = 0; tries < 1000; ++tries) {
        // bounded excludes its upper end, so it yields 1 to FFFFE; the mask cuts a larger value
        // from draw to five hex digits, 12345678 to 45678.
        const quint32 n =
            (draw ? draw() : QRandomGenerator::global()->bounded(1u, kLast + 1)) & 0xFFFFF;
        if (n == 0 || n > kLast || taken.contains(text(n))) continue;
        return text(n) + QLatin1Char('1');
    }
    for (quint32 n = 1; n <= kLast; ++n)
        if (!taken.contains(text(n))) return text(n) + QLatin1Char('1');
    // Reached when the codes from 00001 to FFFFE are all taken.
    return {};
}

}  // namespace zarvo
