#include "common/SettingsKeys.h"

#include "common/Settings.h"

#include <QTime>

namespace zarvo::profile {

namespace {
int nowPart(char which) {
    const QTime t = QTime::currentTime();
    if (!t.isValid()) return -1;
    switch (which) {
        case 'h': return t.hour();
        case 'm': return t.minute();
        default: return t.second();
    }
}
}  // namespace

int sound(Settings& s) { return s.readInt(keys::kScreen, keys::kSound, keys::kSoundDefault); }
int time(Settings& s) { return s.readInt(keys::kScreen, keys::kTime, keys::kTimeDefault); }
int pause(Settings& s) { return s.readInt(keys::kScreen, keys::kPause, keys::kPauseDefault); }
int num(Settings& s) { return s.readInt(keys::kScreen, keys::kNum, keys::kNumDefault); }
int voice(Settings& s) { return s.readInt(keys::kScreen, keys::kVoice, keys::kVoiceDefault); }
int hour(Settings& s) { return s.readInt(keys::kScreen, keys::kHour, nowPart('h')); }
int minute(Settings& s) { return s.readInt(keys::kScreen, keys::kMinute, nowPart('m')); }
int second(Settings& s) { return s.readInt(keys::kScreen, keys::kSecond, nowPart('s')); }
QString keyNum(Settings& s) { return s.readText(keys::kScreen, keys::kKeyNum, keys::kKeyNumDefault); }
QString searchText(Settings& s, const QString& name) { return s.readText(keys::kZarvo, name, keys::kNothing); }

}  // namespace zarvo::profile
