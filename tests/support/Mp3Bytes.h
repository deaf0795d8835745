#pragma once

#include <QByteArray>

namespace zarvo::test {

// MPEG-1 Layer III frames of silence, 32 kbit/s, 44.1 kHz, mono: 104 bytes each, so that a voice
// slot file holds real frames.
inline QByteArray silentMp3Frames(int frames) {
    QByteArray frame(104, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x10);
    frame[3] = char(0xC0);
    return frame.repeated(frames);
}

// MPEG-1 Layer III frames of silence without a Xing header, 128 kbit/s, 44.1 kHz, mono: 417
// bytes and 1152 samples each, so that a length comes from counting them.
inline QByteArray silent128kMp3Frames(int frames) {
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0xC0);
    return frame.repeated(frames);
}

// A voice slot file whose part after the 255 bytes a voice file build drops is tail: its first
// 255 bytes are two frames and padding, so the file is an MP3 file as the slot check reads it.
inline QByteArray mp3WithTail(const QByteArray& tail) {
    QByteArray head = silentMp3Frames(2);
    head.append(255 - head.size(), '\0');
    return head + tail;
}

}  // namespace zarvo::test
