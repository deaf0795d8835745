#pragma once

#include <QByteArray>

namespace zarvo {

class Settings;

// Block 0 of the table image: the host's working parameters and the PC's clock.
struct ParameterBlock {
    static constexpr int kSize = 32;

    int sound = 9;   // volume 0..9
    int time = 60;   // automatic cancel time, seconds
    int num = 8;     // calls shown in turn
    int pause = 30;  // dwell time, seconds
    int voice = 0;   // 0 MP3 voice files, 1 ding-dong chime
    int hour = -1;   // -1: the local time could not be had; sent as 0xFF
    int minute = -1;
    int second = -1;

    // The five profile values of "双面语音屏" with their defaults, and the current local time.
    static ParameterBlock fromProfile(Settings& settings);

    // 32 bytes: numbers high byte first, 0xFF filler after the clock.
    QByteArray encode() const;

    // Reads image bytes 0..5 as the host sends them and applies the replacements the profile
    // expects: SOUND > 9 -> 5, TIME > 1200 -> 60, NUM > 16 -> 8, PAUSE > 250 -> 60,
    // VOICE nonzero -> 1. The clock bytes are not read (hour/minute/second stay -1).
    // bytes must hold at least 6 bytes.
    static ParameterBlock fromHost(const quint8* bytes);

    // Writes SOUND, TIME, NUM, PAUSE and VOICE, in the order the upload stores them.
    void writeHostValues(Settings& settings) const;

    bool operator==(const ParameterBlock&) const = default;
};

}  // namespace zarvo
