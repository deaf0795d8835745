#pragma once

#include "common/Clock.h"
#include "operations/ProgramLanguage.h"
#include "operations/StartupOptions.h"
#include "operations/Workspace.h"

#include <QLocale>
#include <QString>

#include <memory>
#include <vector>

namespace zarvo {

class EmulatedHost;
class HidBackend;
class SharedHostFile;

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
    // The window's start: loadState, and when the file is damaged, keeps it aside as
    // FILE.damaged and starts a fresh host. Empty when the state was read; otherwise the one
    // line to show, naming the file and where it went. False only when the file could not
    // be moved aside either (the line then says so).
    bool loadStateOrStartFresh(QString* notice);
    // Keeps a state file that loadState could not read aside as FILE.damaged, so that a fresh
    // host takes its place. False, with "cannot move FILE aside: reason", when that fails.
    bool setAsideDamagedState(QString* error);
    // Brings the simulated host's state and the file together: the file's latest content in,
    // this process's changes out (one read-modify-write under the file's lock). False, with
    // "cannot write FILE: reason" in *error, when that fails. True at once for a real host.
    bool saveState(QString* error);

    // Chooses the program's language from the profile's setting and the locale (English for an
    // English locale, Chinese for any other) and installs its catalogue, found beside the
    // installed program or in the build tree. Chinese when the catalogue is missing.
    Language installLanguage(Settings& settings, const QLocale& system = QLocale::system());
    // The language installLanguage chose; Chinese before it ran.
    Language language() const { return m_translation.language(); }

    const QString& programFolder() const { return m_folder; }
    // The (first) simulated host's state file; empty for a real host.
    const QString& statePath() const { return m_statePath; }
    HidBackend& hid() { return *m_hid; }
    // The simulated hosts: none for a real host, else one for each state file, in the order
    // given, each with its own node and USB serial string (EmulatedHost::setPlace).
    int simulatedHostCount() const { return static_cast<int>(m_hosts.size()); }
    // The n-th simulated host (from 0), or null. Its backend (hid()) shares its state with
    // other processes through its state file.
    EmulatedHost* simulatedHost(int n = 0);
    // The n-th simulated host's state file, or null.
    SharedHostFile* sharedState(int n = 0);
    Clock& clock() { return *m_clock; }

    Workspace::Ports ports(const FrontPorts& front);
    // Connects the workspace built on ports() to the simulated host: after a table download
    // the host remembers whose voice files it plays. Nothing for a real host.
    void follow(Workspace& ws);

private:
    RealClock m_realClock;
    VirtualClock m_virtualClock;
    Clock* m_clock = nullptr;
    QString m_folder;
    QString m_executableDir;
    ProgramTranslation m_translation;
    QString m_statePath;
    struct SimulatedHost;
    std::vector<std::unique_ptr<SimulatedHost>> m_hosts;
    std::unique_ptr<HidBackend> m_hid;
};

}  // namespace zarvo
