#pragma once

#include "common/SystemParameters.h"

#include <QByteArray>

namespace zarvo {

// Block 0 of the table image: the host's working parameters and the PC's clock.
class ParameterBlock {
public:
    static constexpr int kSize = 32;
    static constexpr int kClockAt = 6;  // hour, minute, second, one byte each
    static constexpr int kClockSize = 3;

    // 32 bytes: numbers high byte first, the clock (0xFF for each part of an unknown time),
    // 0xFF filler after it.
    static QByteArray encode(const SystemParameters& params);

    // Reads image bytes 0..5 as the host sends them and applies the replacements the profile
    // expects: SOUND > 9 -> 5, TIME > 1200 -> 60, NUM > 16 -> 8, PAUSE > 250 -> 60,
    // VOICE nonzero -> 1. The clock bytes are not read (hour/minute/second stay -1).
    // bytes must hold at least 6 bytes.
    static SystemParameters fromHost(const quint8* bytes);

    // The three clock bytes of an image (or a lone block) as they were sent; empty when the
    // image is too short to hold them.
    static QByteArray clockBytes(const QByteArray& image);
};

}  // namespace zarvo
