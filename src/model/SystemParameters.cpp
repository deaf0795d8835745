/*
 * Carries the host parameters from the profile to the dialog and back. read fills an object, check
 * replaces four of its values with typed ones, and write stores all eight; the time and the
 * playback kind pass through check unchanged.
 */
#include "model/SystemParameters.h"

#include "common/Settings.h"
#include "common/SettingsKeys.h"

namespace zarvo {

SystemParameters SystemParameters::read(Settings& s) {
    SystemParameters p;
    p.volume = profile::sound(s);
    p.autoCancel = profile::time(s);
    p.dwell = profile::pause(s);
    p.cycleCount = profile::num(s);
    p.hour = profile::hour(s);
    p.minute = profile::minute(s);
    p.second = profile::second(s);
    p.playbackKind = profile::voice(s);
    return p;
}

QString SystemParameters::integerMessage() {
    return QStringLiteral("Please enter an integer.");
}

QString SystemParameters::rangeMessage(int low, int high) {
    return QStringLiteral("Please enter an integer between %1 and %2.").arg(low).arg(high);
}

std::optional<SystemParameters::CheckFailure> SystemParameters::check(
    const std::array<QString, 4>& texts) {
    // Collected here first, so a failure at the third edit leaves the object's values untouched.
    std::array<int, 4> values{};
    for (size_t i = 0; i < kFields.size(); ++i) {
        const Field& f = kFields[i];
        bool ok = false;
        // Surrounding blanks are tolerated, anything else around the digits is not.
        const int v = texts[i].trimmed().toInt(&ok, 10);
        // A number too large for int fails here too: "99999999999" gets the integer message, while
        // "10" for the volume gets the range message.
        if (!ok) return CheckFailure{static_cast<int>(i), f.controlId, integerMessage()};
        if (v < f.low || v > f.high)
            return CheckFailure{static_cast<int>(i), f.controlId, rangeMessage(f.low, f.high)};
        values[i] = v;
    }
    // The indexes follow kFields, with dwell before autoCancel. A change of order there must be
    // made here as well.
    volume = values[0];
    dwell = values[1];
    autoCancel = values[2];
    cycleCount = values[3];
    return std::nullopt;
}

bool SystemParameters::timeValid() const {
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

void SystemParameters::write(Settings& s) const {
    // One verdict covers all three parts: 25:10:00 is stored as -1, -1, -1, so no half-valid time
    // reaches the profile.
    const bool t = timeValid();
    s.writeInt(keys::kScreen, keys::kSound, volume);
    s.writeInt(keys::kScreen, keys::kTime, autoCancel);
    s.writeInt(keys::kScreen, keys::kPause, dwell);
    s.writeInt(keys::kScreen, keys::kNum, cycleCount);
    s.writeInt(keys::kScreen, keys::kHour, t ? hour : -1);
    s.writeInt(keys::kScreen, keys::kMinute, t ? minute : -1);
    s.writeInt(keys::kScreen, keys::kSecond, t ? second : -1);
    s.writeInt(keys::kScreen, keys::kVoice, playbackKind);
}

}  // namespace zarvo
