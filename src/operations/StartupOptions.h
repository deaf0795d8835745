#pragma once

#include <QString>
#include <QStringList>

namespace zarvo {

// The command-line options both fronts share.
struct StartupOptions {
    QString home;                // --home DIR; empty: the folder resolveProgramFolder finds
    bool simulatedHost = false;  // --simulated-host[=STATE.json]
    // STATE.json of each simulated host, in their order: --simulated-host given once a host,
    // or with a list (a.json,b.json). Empty: one host, EmulatedHost::defaultStatePath.
    QStringList simulatedStates;
};

}  // namespace zarvo
