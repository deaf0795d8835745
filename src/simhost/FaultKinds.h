#pragma once

#include <QString>

#include <vector>

namespace zarvo {

// One fault of the simulated host as `sim fault` spells it, with what it does.
struct FaultKind {
    QString spelling;    // "bad-checksum[=N]", "unplug-after=N", "silent", ...
    QString example;     // a spelling EmulatedHost::armFault accepts
    const char* effect;  // one line, untranslated

    // The effect in the language the program speaks.
    QString effectText() const;
};

// Every fault EmulatedHost::armFault knows, in the order `sim fault help` lists them.
const std::vector<FaultKind>& faultKinds();

// The list for `sim fault help`: one line per kind, the spelling padded to one column.
QString faultKindsText();

}  // namespace zarvo
