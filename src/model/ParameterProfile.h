#pragma once

#include "common/SystemParameters.h"

#include <QTime>

#include <functional>

namespace zarvo {

class Settings;

// The system parameters in the profile's section "双面语音屏": what the parameter dialog shows
// and stores, what a download sends and what an upload keeps.
class ParameterProfile {
public:
    // SOUND, TIME, PAUSE, NUM, HOUR, MINUTE, SECOND, VOICE with their defaults; the display
    // time defaults to now, each part -1 when now is not valid.
    static SystemParameters read(Settings& settings, const QTime& now);

    // What a download sends: SOUND, TIME, PAUSE, NUM and VOICE with their defaults, and the
    // time of day now (the stored display time is not sent).
    static SystemParameters readForDownload(Settings& settings, const QTime& now);

    // SOUND, TIME, PAUSE, NUM, HOUR, MINUTE, SECOND, VOICE in this order; -1 for each part of
    // an invalid time. With `before` (the values as they were read), only those that differ
    // from it, so that a program changing one value does not put back another program's old
    // value of the others. False when any of them did not reach the profile's file.
    [[nodiscard]] static bool write(Settings& settings, const SystemParameters& params,
                                    const SystemParameters* before = nullptr);

    // One read-modify-write under the profile's lock (Settings::update): the latest values
    // (as read() gives them), `change` on them, and only what it changed written back, so two
    // programs that each change one value at the same time keep both. `change` returns false
    // to write nothing. False when it did, or when a value did not reach the profile's file.
    [[nodiscard]] static bool update(Settings& settings, const QTime& now,
                                     const std::function<bool(SystemParameters&)>& change);

    // The values taken from the host: SOUND, TIME, NUM, PAUSE and VOICE, in this order. False
    // when any of them did not reach the profile's file.
    [[nodiscard]] static bool writeHostValues(Settings& settings, const SystemParameters& params);
};

}  // namespace zarvo
