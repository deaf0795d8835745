/*
 * Converts the working parameters to and from the 32-byte block that opens a table image; fromHost
 * leaves the time unknown, and clockBytes hands out the raw clock bytes instead.
 */
#include "protocol/ParameterBlock.h"

namespace zarvo {

namespace {
// An unknown part is negative, as fromHost leaves it, and goes out as 0xFF.
char clockByte(int part) {
    return static_cast<char>(part < 0 ? 0xFF : part & 0xFF);
}
}  // namespace

QByteArray ParameterBlock::encode(const SystemParameters& p) {
    QByteArray b(kSize, static_cast<char>(0xFF));
    b[0] = static_cast<char>(p.sound & 0xFF);
    b[1] = static_cast<char>((p.time >> 8) & 0xFF);
    b[2] = static_cast<char>(p.time & 0xFF);
    b[3] = static_cast<char>(p.num & 0xFF);
    b[4] = static_cast<char>(p.pause & 0xFF);
    b[5] = static_cast<char>(p.voice & 0xFF);
    b[kClockAt] = clockByte(p.hour);
    b[kClockAt + 1] = clockByte(p.minute);
    b[kClockAt + 2] = clockByte(p.second);
    return b;
}

SystemParameters ParameterBlock::fromHost(const quint8* bytes) {
    SystemParameters p;
    p.sound = bytes[0] > 9 ? 5 : bytes[0];
    const int t = (bytes[1] << 8) | bytes[2];
    // 04 B0 is 1200 and stays; 04 B1 is 1201 and becomes 60.
    p.time = t > 1200 ? 60 : t;
    p.num = bytes[3] > 16 ? 8 : bytes[3];
    p.pause = bytes[4] > 250 ? 60 : bytes[4];
    p.voice = bytes[5] != 0 ? 1 : 0;
    p.hour = p.minute = p.second = -1;
    return p;
}

QByteArray ParameterBlock::clockBytes(const QByteArray& image) {
    // Nine bytes are enough; the rest of the block may be missing.
    if (image.size() < kClockAt + kClockSize) return {};
    return image.mid(kClockAt, kClockSize);
}

}  // namespace zarvo
