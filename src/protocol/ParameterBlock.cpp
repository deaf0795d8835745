#include "protocol/ParameterBlock.h"

#include "common/Settings.h"
#include "common/SettingsKeys.h"

#include <QTime>

namespace zarvo {

namespace {
char clockByte(int part) {
    return static_cast<char>(part < 0 ? 0xFF : part & 0xFF);
}
}  // namespace

ParameterBlock ParameterBlock::fromProfile(Settings& settings) {
    ParameterBlock p;
    // The clock is read once, before the profile, as the download reads it when it starts.
    const QTime now = QTime::currentTime();
    if (now.isValid()) {
        p.hour = now.hour();
        p.minute = now.minute();
        p.second = now.second();
    }
    p.sound = profile::sound(settings);
    p.time = profile::time(settings);
    p.pause = profile::pause(settings);
    p.num = profile::num(settings);
    p.voice = profile::voice(settings);
    return p;
}

QByteArray ParameterBlock::encode() const {
    QByteArray b(kSize, static_cast<char>(0xFF));
    b[0] = static_cast<char>(sound & 0xFF);
    b[1] = static_cast<char>((time >> 8) & 0xFF);
    b[2] = static_cast<char>(time & 0xFF);
    b[3] = static_cast<char>(num & 0xFF);
    b[4] = static_cast<char>(pause & 0xFF);
    b[5] = static_cast<char>(voice & 0xFF);
    b[6] = clockByte(hour);
    b[7] = clockByte(minute);
    b[8] = clockByte(second);
    return b;
}

ParameterBlock ParameterBlock::fromHost(const quint8* bytes) {
    ParameterBlock p;
    p.sound = bytes[0] > 9 ? 5 : bytes[0];
    const int t = (bytes[1] << 8) | bytes[2];
    p.time = t > 1200 ? 60 : t;
    p.num = bytes[3] > 16 ? 8 : bytes[3];
    p.pause = bytes[4] > 250 ? 60 : bytes[4];
    p.voice = bytes[5] != 0 ? 1 : 0;
    p.hour = p.minute = p.second = -1;
    return p;
}

void ParameterBlock::writeHostValues(Settings& settings) const {
    settings.writeInt(keys::kScreen, keys::kSound, sound);
    settings.writeInt(keys::kScreen, keys::kTime, time);
    settings.writeInt(keys::kScreen, keys::kNum, num);
    settings.writeInt(keys::kScreen, keys::kPause, pause);
    settings.writeInt(keys::kScreen, keys::kVoice, voice);
}

}  // namespace zarvo
