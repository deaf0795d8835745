/*
 * Converts the system parameters to field texts and back, and words the messages for rejected
 * input. texts() and check() share one order, sound, pause, time, num, which kFields has to follow
 * as well, since its limits are applied by position.
 */
#include "model/ParameterFields.h"

#include <QCoreApplication>

namespace zarvo {

std::array<QString, 4> ParameterFields::texts(const SystemParameters& p) {
    return {QString::number(p.sound), QString::number(p.pause), QString::number(p.time),
            QString::number(p.num)};
}

QString ParameterFields::playModeText(int voice) {
    return voice == 1 ? QCoreApplication::translate("ParameterFields", "叮咚声播放")
                      : QCoreApplication::translate("ParameterFields", "MP3语音播放");
}

QString ParameterFields::integerMessage() {
    return QStringLiteral("Please enter an integer.");
}

QString ParameterFields::rangeMessage(int low, int high) {
    return QStringLiteral("Please enter an integer between %1 and %2.").arg(low).arg(high);
}

std::optional<ParameterFields::CheckFailure> ParameterFields::check(
    const std::array<QString, 4>& texts, SystemParameters& params) {
    // Values are gathered here first, so params stays untouched unless all fields pass.
    std::array<int, 4> values{};
    for (size_t i = 0; i < kFields.size(); ++i) {
        const Field& f = kFields[i];
        bool ok = false;
        // Surrounding blanks are tolerated, anything else around the digits is not.
        const int v = texts[i].trimmed().toInt(&ok, 10);
        // Empty text and numbers too large for an int fail here too, and so get the integer
        // message, not the range one. The first bad field ends the check.
        if (!ok) return CheckFailure{static_cast<int>(i), f.controlId, integerMessage()};
        if (v < f.low || v > f.high)
            return CheckFailure{static_cast<int>(i), f.controlId, rangeMessage(f.low, f.high)};
        values[i] = v;
    }
    params.sound = values[0];
    params.pause = values[1];
    params.time = values[2];
    params.num = values[3];
    return std::nullopt;
}

}  // namespace zarvo
