/*
 * Reads values from the profile through the Settings object passed in, tying each name to its
 * section and default in one place. Nothing is kept between calls, so a changed value shows at the
 * next read. Numbers come back as stored, with no range check here.
 */
#include "common/SettingsKeys.h"

#include "common/Settings.h"

namespace zarvo::profile {

int sound(Settings& s) {
    return s.readInt(keys::kScreen, keys::kSound, keys::kSoundDefault);
}
int time(Settings& s) {
    return s.readInt(keys::kScreen, keys::kTime, keys::kTimeDefault);
}
int pause(Settings& s) {
    return s.readInt(keys::kScreen, keys::kPause, keys::kPauseDefault);
}
int num(Settings& s) {
    return s.readInt(keys::kScreen, keys::kNum, keys::kNumDefault);
}
int voice(Settings& s) {
    return s.readInt(keys::kScreen, keys::kVoice, keys::kVoiceDefault);
}
// QTime's parts are already -1 for an invalid time.
int hour(Settings& s, const QTime& now) {
    // A stored HOUR wins over the clock: at 14:05 with none stored, this gives 14.
    return s.readInt(keys::kScreen, keys::kHour, now.hour());
}
int minute(Settings& s, const QTime& now) {
    return s.readInt(keys::kScreen, keys::kMinute, now.minute());
}
int second(Settings& s, const QTime& now) {
    return s.readInt(keys::kScreen, keys::kSecond, now.second());
}
QString keyNum(Settings& s) {
    return s.readText(keys::kScreen, keys::kKeyNum, keys::kKeyNumDefault);
}
QString searchText(Settings& s, const QString& name) {
    return s.readText(keys::kZarvo, name, keys::kNothing);
}

bool backupHost(Settings& s) {
    // Any value but 0 counts as on, negative ones too.
    return s.readInt(keys::kZarvo, keys::kBackupHost, keys::kBackupHostDefault) != 0;
}

}  // namespace zarvo::profile
