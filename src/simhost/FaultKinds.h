#pragma once

#include "simhost/HostState.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zarvo {

// One fault of the simulated host: its name as `sim fault` and the state file spell it, the
// value it takes, what it does, how it is armed on a host's state and how an armed one is
// written back. The one table of them drives parsing, printing, help and the panel's list.
struct FaultKind {
    enum class Value {
        None,      // "silent"
        Optional,  // "bad-checksum[=N]", 1 without it
        Required,  // "unplug-after=N"
    };

    QString name;        // "bad-checksum"
    Value value;         // whether it takes =N
    QString spelling;    // "bad-checksum[=N]": the name with its value, as help shows it
    QString example;     // a spelling armFault accepts
    const char* effect;  // one line, untranslated
    // Arms it on `state` with `value` (1 when none is given); false with *error when the
    // value does not suit it.
    bool (*arm)(HostState& state, const FaultKind& kind, int value, QString* error);
    // How an armed one is written back: its spellings on `state`; none for those that are not
    // kept as faults (their effect is kept as the state itself) and for reply faults.
    QStringList (*armed)(const HostState& state, const FaultKind& kind);
    // The reply fault it spoils replies with, for those that do.
    std::optional<ReplyFault> reply;

    // The effect in the language the program speaks.
    QString effectText() const;
};

// Every fault, in the order `sim fault help` lists them.
const std::vector<FaultKind>& faultKinds();

// The list for `sim fault help`: one line per kind, the spelling padded to one column.
QString faultKindsText();

// Arms a fault from its spelling (NAME or NAME=N) on `state`; false, with *error set and the
// state as it was, for anything else.
bool armFault(HostState& state, const QString& spec, QString* error = nullptr);

// Disarms every fault, lets the host be opened again and restores 65-byte reports; the
// extra devices stay, as they are not the host's fault.
void disarmAll(HostState& state);

// The faults armed on `state` as armFault spells them: the flags and counters, the reply
// faults in the order they were armed.
QStringList armedFaults(const HostState& state);

}  // namespace zarvo
