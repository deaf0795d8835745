#include "model/ParameterProfile.h"

#include "common/Settings.h"
#include "common/SettingsKeys.h"

namespace zarvo {

SystemParameters ParameterProfile::read(Settings& s, const QTime& now) {
    SystemParameters p;
    p.sound = profile::sound(s);
    p.time = profile::time(s);
    p.pause = profile::pause(s);
    p.num = profile::num(s);
    p.hour = profile::hour(s, now);
    p.minute = profile::minute(s, now);
    p.second = profile::second(s, now);
    p.voice = profile::voice(s);
    return p;
}

SystemParameters ParameterProfile::readForDownload(Settings& s, const QTime& now) {
    SystemParameters p;
    // QTime's parts are -1 for an invalid time, which the block sends as 0xFF.
    p.hour = now.hour();
    p.minute = now.minute();
    p.second = now.second();
    p.sound = profile::sound(s);
    p.time = profile::time(s);
    p.pause = profile::pause(s);
    p.num = profile::num(s);
    p.voice = profile::voice(s);
    return p;
}

bool ParameterProfile::write(Settings& s, const SystemParameters& p) {
    const bool t = p.timeValid();
    // Every value is tried, so that as many as possible reach the file.
    bool ok = s.writeInt(keys::kScreen, keys::kSound, p.sound);
    ok = s.writeInt(keys::kScreen, keys::kTime, p.time) && ok;
    ok = s.writeInt(keys::kScreen, keys::kPause, p.pause) && ok;
    ok = s.writeInt(keys::kScreen, keys::kNum, p.num) && ok;
    ok = s.writeInt(keys::kScreen, keys::kHour, t ? p.hour : -1) && ok;
    ok = s.writeInt(keys::kScreen, keys::kMinute, t ? p.minute : -1) && ok;
    ok = s.writeInt(keys::kScreen, keys::kSecond, t ? p.second : -1) && ok;
    ok = s.writeInt(keys::kScreen, keys::kVoice, p.voice) && ok;
    return ok;
}

bool ParameterProfile::writeHostValues(Settings& s, const SystemParameters& p) {
    bool ok = s.writeInt(keys::kScreen, keys::kSound, p.sound);
    ok = s.writeInt(keys::kScreen, keys::kTime, p.time) && ok;
    ok = s.writeInt(keys::kScreen, keys::kNum, p.num) && ok;
    ok = s.writeInt(keys::kScreen, keys::kPause, p.pause) && ok;
    ok = s.writeInt(keys::kScreen, keys::kVoice, p.voice) && ok;
    return ok;
}

}  // namespace zarvo
