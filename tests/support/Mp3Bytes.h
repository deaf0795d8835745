#pragma once

#include <QByteArray>

namespace zarvo::test {

// One MPEG-1 Layer III frame of silence, 44.1 kHz, mono, without a Xing header: its four header
// bytes (bitrate index in the third), then zeros up to size.
inline QByteArray silentMp3Frame(int size, char bitrateByte) {
    QByteArray frame(size, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = bitrateByte;
    frame[3] = char(0xC0);
    return frame;
}

// Frames of 32 kbit/s: 104 bytes each, so that a voice slot file holds real frames.
inline QByteArray silentMp3Frames(int frames) {
    return silentMp3Frame(104, char(0x10)).repeated(frames);
}

// Frames of 128 kbit/s: 417 bytes and 1152 samples each, so that a length comes from counting
// them.
inline QByteArray silent128kMp3Frames(int frames) {
    return silentMp3Frame(417, char(0x90)).repeated(frames);
}

// A voice slot file whose part after the 255 bytes a voice file build drops is tail: its first
// 255 bytes are two frames and padding, so the file is an MP3 file as the slot check reads it.
inline QByteArray mp3WithTail(const QByteArray& tail) {
    QByteArray head = silentMp3Frames(2);
    head.append(255 - head.size(), '\0');
    return head + tail;
}

}  // namespace zarvo::test
