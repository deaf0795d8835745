#pragma once

#include "link/Frame.h"

#include <QString>

namespace zarvo {

// The channel the host's receiver works on, as the five profile texts of "Zarvo".
struct SearchResult {
    bool valid = false;  // false: "接收数据有误！", nothing decoded
    QString pinlv;       // frequency in MHz, "409.7500"
    QString cdc1;        // "D023N" or "不符合CDC"
    QString cdc2;        // "D023I" or "不符合CDC"
    QString ctc1;        // "67.0" or "无"
    QString ctc2;
};

inline const QString kNoCdcMatch = QStringLiteral("不符合CDC");

// The channel the host's radio receiver works on, in the units of the search reply.
struct RadioChannel {
    quint32 frequency = 4097500;    // 100 Hz units: 409.75 MHz (24 bits on the wire)
    quint16 dcs = 19;               // DCS code as a number: octal 023
    quint16 ctcssPeriodUs = 14925;  // CTCSS period in microseconds: 67.0 Hz
};

// Puts "." before the last four digits; four or fewer digits get it in front.
QString InsertDecimalPoint(const QString& digits);

// Decodes a search reply: frequency (3 bytes), DCS number (2 bytes) and CTCSS period in
// microseconds (2 bytes), each low byte first, from reply byte 6 on. Only the frame rule is
// checked, not the length byte or the command code. A period of 0 gives "无" for the tone.
SearchResult decodeSearchReply(const Report& reply);

// The seven data bytes of a search reply as the host sends them for channel: frequency (its
// low 24 bits), DCS number and CTCSS period, each low byte first.
QByteArray encodeSearchReply(const RadioChannel& channel);

}  // namespace zarvo
