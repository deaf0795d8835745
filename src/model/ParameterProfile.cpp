#include "model/ParameterProfile.h"

#include "common/Settings.h"
#include "common/SettingsKeys.h"

#include <optional>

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

bool ParameterProfile::update(Settings& s, const QTime& now,
                              const std::function<bool(SystemParameters&)>& change) {
    return s.update([&](Settings& fresh) {
        const SystemParameters asRead = read(fresh, now);
        SystemParameters p = asRead;
        return change(p) && write(fresh, p, &asRead);
    });
}

bool ParameterProfile::write(Settings& s, const SystemParameters& p,
                             const SystemParameters* before) {
    const bool t = p.timeValid();
    const bool wasT = before != nullptr && before->timeValid();
    // With `before`, only what changed since it was read: QSettings merges the keys a program
    // set into the file under its own lock, so two programs that each change one parameter at
    // the same time keep both changes, where writing every value would put back the other's old
    // one. Every value is tried, so that as many as possible reach the file.
    // Under the profile's lock, on its latest values (nothing when called from update()).
    return s.update([&](Settings& fresh) {
        bool ok = true;
        auto put = [&](const QString& name, int value, std::optional<int> old) {
            if (old && *old == value) return;
            ok = fresh.writeInt(keys::kScreen, name, value) && ok;
        };
        auto was = [&](int SystemParameters::*field) -> std::optional<int> {
            if (before == nullptr) return std::nullopt;
            return before->*field;
        };
        auto wasTime = [&](int SystemParameters::*field) -> std::optional<int> {
            if (before == nullptr) return std::nullopt;
            return wasT ? before->*field : -1;
        };
        put(keys::kSound, p.sound, was(&SystemParameters::sound));
        put(keys::kTime, p.time, was(&SystemParameters::time));
        put(keys::kPause, p.pause, was(&SystemParameters::pause));
        put(keys::kNum, p.num, was(&SystemParameters::num));
        put(keys::kHour, t ? p.hour : -1, wasTime(&SystemParameters::hour));
        put(keys::kMinute, t ? p.minute : -1, wasTime(&SystemParameters::minute));
        put(keys::kSecond, t ? p.second : -1, wasTime(&SystemParameters::second));
        put(keys::kVoice, p.voice, was(&SystemParameters::voice));
        return ok;
    });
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
