#pragma once

#include <QString>

namespace zarvo {

// The command-line options both fronts share.
struct StartupOptions {
    QString home;                // --home DIR; empty: the folder resolveProgramFolder finds
    bool simulatedHost = false;  // --simulated-host[=STATE.json]
    QString simulatedState;      // STATE.json; empty: EmulatedHost::defaultStatePath
};

}  // namespace zarvo
