#pragma once

#include "common/Clock.h"
#include "operations/StartupOptions.h"
#include "operations/Workspace.h"

#include <QString>

#include <memory>

namespace zarvo {

class EmulatedHost;
class HidBackend;

// What both fronts set up the same way before they build their Workspace: the program folder,
// the host backend (hidapi, or the simulated host with its state file) and the clock.
class Startup {
public:
    // The clock the simulated host runs on. A real host always gets the real clock.
    enum class SimulatedTime {
        Real,     // the window: its timers and the person watching run on real time
        Virtual,  // the command line: scripts and tests run without waiting
    };

    // The ports a front brings; the clock and the backend come from the start-up.
    struct FrontPorts {
        Settings& settings;
        Prompter& prompter;
        LogSink& log;
        FilePicker& files;
        AudioPlayer& audio;
    };

    // Resolves (and creates) the program folder and makes the backend.
    Startup(const StartupOptions& options, const QString& executableDir, SimulatedTime time);
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // Reads the simulated host's state; a missing file is a fresh host. False, with
    // "cannot read FILE: reason" in *error, when the file cannot be read or is not a state.
    // True at once for a real host.
    bool loadState(QString* error);
    // Writes the simulated host's state back. False, with "cannot write FILE: reason" in
    // *error, when that fails. True at once for a real host.
    bool saveState(QString* error) const;

    const QString& programFolder() const { return m_folder; }
    // The simulated host's state file; empty for a real host.
    const QString& statePath() const { return m_statePath; }
    HidBackend& hid() { return *m_hid; }
    // The simulated host, or null for a real one.
    EmulatedHost* simulatedHost() { return m_simulated; }
    Clock& clock() { return *m_clock; }

    Workspace::Ports ports(const FrontPorts& front);

private:
    RealClock m_realClock;
    VirtualClock m_virtualClock;
    Clock* m_clock = nullptr;
    QString m_folder;
    QString m_statePath;
    std::unique_ptr<HidBackend> m_hid;
    EmulatedHost* m_simulated = nullptr;  // m_hid, when it is the simulated host
};

}  // namespace zarvo
