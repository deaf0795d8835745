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

// Puts "." before the last four digits; four or fewer digits get it in front.
QString InsertDecimalPoint(const QString& digits);

// Decodes a search reply: frequency (3 bytes), DCS number (2 bytes) and CTCSS period in
// microseconds (2 bytes), each low byte first, from reply byte 6 on. Only the frame rule is
// checked, not the length byte or the command code. A period of 0 gives "无" for the tone.
SearchResult decodeSearchReply(const Report& reply);

}  // namespace zarvo
