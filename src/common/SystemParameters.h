#pragma once

namespace zarvo {

// The host display's working parameters, named after their profile values in "双面语音屏", and
// the time of day that travels with them. The defaults are the profile's defaults; the clock
// starts unknown.
struct SystemParameters {
    int sound = 9;   // SOUND: volume 0..9
    int time = 60;   // TIME: automatic cancel time, seconds
    int num = 8;     // NUM: calls shown in turn
    int pause = 30;  // PAUSE: dwell time, seconds
    int voice = 0;   // VOICE: 0 "MP3语音播放", 1 "叮咚声播放"
    int hour = -1;   // -1: the time of day is not known
    int minute = -1;
    int second = -1;

    bool timeValid() const {
        return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 &&
               second <= 59;
    }

    bool operator==(const SystemParameters&) const = default;
};

}  // namespace zarvo
