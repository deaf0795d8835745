/*
 * Translates between the seven data bytes of a search reply and the channel they describe.
 * Decoding first checks the frame, then turns the numbers into texts, looking them up in the DCS
 * and CTCSS tables. encodeSearchReply writes the same byte order from plain numbers.
 */
#include "protocol/SearchReply.h"

#include "common/SettingsKeys.h"
#include "protocol/ChannelTables.h"

namespace zarvo {

QString InsertDecimalPoint(const QString& digits) {
    if (digits.size() <= 4) return QLatin1Char('.') + digits;
    QString out = digits;
    // 4097500 has seven digits, so the point goes in at 3: 409.7500.
    out.insert(digits.size() - 4, QLatin1Char('.'));
    return out;
}

SearchResult decodeSearchReply(const Report& reply) {
    SearchResult r;
    if (reply[0] != 0x00 || !IsValidReply(reply)) return r;
    r.valid = true;

    const int freq = reply[6] | (reply[7] << 8) | (reply[8] << 16);
    r.pinlv = InsertDecimalPoint(QString::asprintf("%d", freq));

    r.cdc1 = r.cdc2 = kNoCdcMatch;
    const int dcs = reply[9] | (reply[10] << 8);
    // The number is written in octal: 19 becomes D023, which the entry D023N contains.
    const QString code = QString::asprintf("D%03o", static_cast<unsigned>(dcs));
    for (const QString& entry : DcsCodes()) {
        if (entry.contains(code)) {
            r.cdc1 = code + QLatin1Char('N');
            r.cdc2 = code + QLatin1Char('I');
            break;
        }
    }

    r.ctc1 = r.ctc2 = keys::kNothing;
    const int period = reply[11] | (reply[12] << 8);
    if (period == 0) return r;  // no tone to divide by
    // In tenths of a hertz: period 14925 gives 670. Tone 67.0 accepts 661 to 678, about 1/80
    // either way; where ranges overlap, the first tone in the list wins.
    const int t = 10000000 / period;
    for (const QString& tone : CtcssTones()) {
        const int e = QString(tone).remove(QLatin1Char('.')).toInt();
        if (e * 79 / 80 <= t && t <= e * 81 / 80) {
            r.ctc1 = r.ctc2 = tone;
            break;
        }
    }
    return r;
}

QByteArray encodeSearchReply(const RadioChannel& channel) {
    QByteArray data;
    data.reserve(7);
    data.append(static_cast<char>(channel.frequency & 0xFF));
    data.append(static_cast<char>((channel.frequency >> 8) & 0xFF));
    data.append(static_cast<char>((channel.frequency >> 16) & 0xFF));
    data.append(static_cast<char>(channel.dcs & 0xFF));
    data.append(static_cast<char>(channel.dcs >> 8));
    data.append(static_cast<char>(channel.ctcssPeriodUs & 0xFF));
    data.append(static_cast<char>(channel.ctcssPeriodUs >> 8));
    return data;
}

}  // namespace zarvo
