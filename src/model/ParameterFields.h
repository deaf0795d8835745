#pragma once

#include "common/SystemParameters.h"

#include <QString>

#include <array>
#include <optional>

namespace zarvo {

// The four edits of the parameter dialog (volume, dwell time, automatic cancel time, cycle
// count) and the checks of their texts, shared by the dialog and the CLI.
class ParameterFields {
public:
    // The dialog's own starting values before the profile replaces them: volume 5, otherwise
    // the profile defaults, no display time.
    static constexpr SystemParameters kDialogStart{.sound = 5};

    // The four edits in the order they are checked.
    struct Field {
        int controlId;
        int low;
        int high;
    };
    static constexpr std::array<Field, 4> kFields{{
        {1058, 0, 9},     // volume: sound
        {1059, 1, 254},   // dwell: pause
        {1060, 0, 1200},  // automatic cancel: time
        {1061, 1, 16},    // cycle count: num
    }};

    struct CheckFailure {
        int field = 0;      // index into kFields
        int controlId = 0;  // the edit that gets the focus
        QString message;    // "Please enter an integer." or the range message
    };

    // The values of the four edits as decimal texts, in the order of kFields.
    static std::array<QString, 4> texts(const SystemParameters& params);

    // Takes the texts of edits 1058, 1059, 1060, 1061 in this order and stops at the first one
    // that is not an integer in its range. On success the four values are taken over into
    // params; on failure params is left as it was.
    static std::optional<CheckFailure> check(const std::array<QString, 4>& texts,
                                             SystemParameters& params);

    // The play mode's name as the parameter dialog shows it: "MP3语音播放" (0) or "叮咚声播放" (1).
    static QString playModeText(int voice);

    static QString integerMessage();
    static QString rangeMessage(int low, int high);
};

}  // namespace zarvo
