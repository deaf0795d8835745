/*
 * Builds and checks the frames exchanged with the host. Requests are made as a bare payload, to
 * which the link adds the 00 55 AA header, while replies are handled as whole 65-byte reports.
 * Both directions share one checksum, taken from the direction byte through the last data byte.
 */
#include "link/Frame.h"

#include <QString>

#include <algorithm>

namespace zarvo {

// For the bytes 01 C5 00 the sum is C6 and the result 39; carries above the low 8 bits are
// dropped.
quint8 frameChecksum(const quint8* bytes, int count) {
    unsigned sum = 0;
    for (int i = 0; i < count; ++i) sum += bytes[i];
    return static_cast<quint8>(~sum & 0xFFu);
}

QByteArray makePayload(quint8 command, const QByteArray& data) {
    QByteArray payload;
    // Direction, command, length and checksum are the 4 extra bytes, so 58 data bytes give a
    // 62-byte payload.
    payload.reserve(static_cast<int>(data.size()) + 4);
    payload.append(static_cast<char>(kDirPcToHost));
    payload.append(static_cast<char>(command));
    payload.append(static_cast<char>(static_cast<quint8>(data.size())));
    payload.append(data);
    payload.append(static_cast<char>(frameChecksum(payload)));
    return payload;
}

bool IsValidReply(const Report& reply) {
    if (reply[0] != 0x00 || reply[1] != 0x55 || reply[2] != 0xAA || reply[3] != kDirHostToPc)
        return false;
    const int length = reply[5];
    // The checksum byte sits at 6 + L; beyond 58 it would fall outside the report.
    if (length > kMaxDataLength) return false;
    // The 3 added to the length covers direction, command and the length byte itself.
    return reply[6 + length] == frameChecksum(reply.data() + 3, length + 3);
}

Report makeReplyReport(quint8 command, const QByteArray& data) {
    Report report{};
    const int length = std::min<int>(static_cast<int>(data.size()), kMaxDataLength);
    report[1] = 0x55;
    report[2] = 0xAA;
    report[3] = kDirHostToPc;
    report[4] = command;
    report[5] = static_cast<quint8>(length);
    for (int i = 0; i < length; ++i) report[6 + i] = static_cast<quint8>(data[i]);
    report[6 + length] = frameChecksum(report.data() + 3, length + 3);
    return report;
}

QString hexBytes(const quint8* bytes, int count) {
    static const char digits[] = "0123456789ABCDEF";
    QString text;
    text.reserve(count * 2);
    for (int i = 0; i < count; ++i) {
        text.append(QLatin1Char(digits[bytes[i] >> 4]));
        text.append(QLatin1Char(digits[bytes[i] & 0x0F]));
    }
    return text;
}

}  // namespace zarvo
