#pragma once

#include <QString>

#include <array>
#include <optional>

namespace zarvo {

class Settings;

// The host display's working parameters as the parameter dialog edits them.
class SystemParameters {
public:
    // The dialog's own starting values; read() replaces them with the profile's.
    int volume = 5;
    int dwell = 30;       // PAUSE
    int autoCancel = 60;  // TIME
    int cycleCount = 8;   // NUM
    int hour = -1;        // the hidden display time; -1 when not valid
    int minute = -1;
    int second = -1;
    int playbackKind = 0;  // 0 "MP3语音播放", 1 "叮咚声播放"

    // The four edits in the order they are checked.
    struct Field {
        int controlId;
        int low;
        int high;
    };
    static constexpr std::array<Field, 4> kFields{{
        {1058, 0, 9},     // volume
        {1059, 1, 254},   // dwell
        {1060, 0, 1200},  // automatic cancel
        {1061, 1, 16},    // cycle count
    }};

    struct CheckFailure {
        int field = 0;      // index into kFields
        int controlId = 0;  // the edit that gets the focus
        QString message;    // "Please enter an integer." or the range message
    };

    static SystemParameters read(Settings& settings);

    // Takes the texts of edits 1058, 1059, 1060, 1061 in this order and stops at the first one
    // that is not an integer in its range. On success the four values are taken over.
    std::optional<CheckFailure> check(const std::array<QString, 4>& texts);

    bool timeValid() const;

    // SOUND, TIME, PAUSE, NUM, HOUR, MINUTE, SECOND, VOICE in this order; -1 for each part of
    // an invalid time.
    void write(Settings& settings) const;

    static QString integerMessage();
    static QString rangeMessage(int low, int high);
};

}  // namespace zarvo
