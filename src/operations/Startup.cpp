/*
 * Settles what an interrupted run left behind, then picks the clock and the HID backend the
 * program runs on: the real device through hidapi, or one simulated host per state file. ports
 * hands both to a Workspace, and follow ties the voices downloaded to each simulated host to that
 * Workspace. The state methods load, save or set aside the hosts' files; with a real device there
 * are no hosts, so they succeed without doing anything.
 */
#include "operations/Startup.h"

#include "common/DataFiles.h"
#include "common/ProgramFolder.h"
#include "link/HidapiBackend.h"
#include "model/LeftoverTempFiles.h"
#include "operations/ChangeJournal.h"
#include "operations/DownloadedVoices.h"
#include "simhost/EmulatedHost.h"
#include "simhost/SharedHostBackend.h"
#include "simhost/SharedHostFile.h"
#include "simhost/SimulatedHostSet.h"

namespace zarvo {

struct Startup::SimulatedHost {
    SimulatedHost(Clock& clock, const QString& path, int place)
        : host(clock), file(host, path), backend(host, file, clock) {
        host.setPlace(place);
    }
    // Declared first because file and backend are built from host, and members are constructed in
    // the order of declaration.
    EmulatedHost host;
    SharedHostFile file;
    SharedHostBackend backend;
};

Startup::Startup(const StartupOptions& options, const QString& executableDir, SimulatedTime time)
    : m_folder(resolveProgramFolder(options.home, executableDir)), m_executableDir(executableDir) {
    // Before anything else runs: the changes a killed copy left half made are finished or
    // undone, then the files it left half-built beside their place go.
    FinishInterruptedChanges(m_folder);
    removeLeftoverTempFiles(m_folder, PathsOfPendingChanges(m_folder));
    // Waits on virtual time take none, but the time of day sent and shown stays the PC's.
    m_virtualClock.setTimeOfDay(m_realClock.timeOfDay());
    m_virtualClock.setDate(m_realClock.localDateTime().date());
    if (options.simulatedHost) {
        // The virtual clock is chosen only with a simulated host; a real device uses the real
        // clock whatever time says.
        m_clock =
            time == SimulatedTime::Virtual ? static_cast<Clock*>(&m_virtualClock) : &m_realClock;
        QStringList paths = options.simulatedStates;
        if (paths.isEmpty()) paths << EmulatedHost::defaultStatePath(m_folder);
        m_statePath = paths.first();
        std::vector<HidBackend*> backends;
        for (const QString& path : paths) {
            // size() is taken before the push, so places count from 0: two state files give places
            // 0 and 1.
            m_hosts.push_back(
                std::make_unique<SimulatedHost>(*m_clock, path, static_cast<int>(m_hosts.size())));
            // The pointer stays valid while m_hosts grows, because the vector moves only its
            // unique_ptrs and not the hosts.
            backends.push_back(&m_hosts.back()->backend);
        }
        if (m_hosts.size() == 1)
            m_hid = std::make_unique<SharedHostBackend>(m_hosts.front()->host,
                                                        m_hosts.front()->file, *m_clock);
        else
            m_hid = std::make_unique<SimulatedHostSet>(std::move(backends));
    } else {
        m_clock = &m_realClock;
        m_hid = std::make_unique<HidapiBackend>();
    }
}

// Defined here because destroying m_hosts needs SimulatedHost as a complete type, and the header
// only declares it.
Startup::~Startup() = default;

EmulatedHost* Startup::simulatedHost(int n) {
    return n >= 0 && n < simulatedHostCount() ? &m_hosts[static_cast<std::size_t>(n)]->host
                                              : nullptr;
}

SharedHostFile* Startup::sharedState(int n) {
    return n >= 0 && n < simulatedHostCount() ? &m_hosts[static_cast<std::size_t>(n)]->file
                                              : nullptr;
}

// Stops at the first unreadable file, so the hosts after it stay unloaded.
bool Startup::loadState(QString* error) {
    for (const auto& h : m_hosts) {
        QString reason;
        if (h->file.load(&reason)) continue;
        if (error) *error = QStringLiteral("cannot read %1: %2").arg(h->file.path(), reason);
        return false;
    }
    return true;
}

// Unlike loadState, goes through all hosts. A damaged file that could be moved aside still counts
// as success, with a line in notice; only a failed move gives false. Without any trouble notice
// becomes empty.
bool Startup::loadStateOrStartFresh(QString* notice) {
    QStringList notices;
    bool ok = true;
    for (const auto& h : m_hosts) {
        QString reason;
        if (h->file.load(&reason)) continue;
        const QString error = QStringLiteral("cannot read %1: %2").arg(h->file.path(), reason);
        QString moveReason;
        if (h->file.setAsideDamaged(&moveReason)) {
            notices << QStringLiteral("%1; kept aside as %2, a fresh simulated host starts")
                           .arg(error, h->file.damagedPath());
        } else {
            notices << QStringLiteral("%1; cannot move %2 aside: %3")
                           .arg(error, h->file.path(), moveReason);
            ok = false;
        }
    }
    if (notice) *notice = notices.join(QLatin1Char('\n'));
    return ok;
}

bool Startup::setAsideDamagedState(QString* error) {
    for (const auto& h : m_hosts) {
        QString reason;
        if (h->file.setAsideDamaged(&reason)) continue;
        if (error) *error = QStringLiteral("cannot move %1 aside: %2").arg(h->file.path(), reason);
        return false;
    }
    return true;
}

// Only the first failure reaches error; later ones just keep the result false.
bool Startup::saveState(QString* error) {
    bool ok = true;
    for (const auto& h : m_hosts) {
        QString reason;
        if (h->file.update({}, &reason)) continue;
        // The others are still written: each file is a host of its own.
        if (ok && error) *error = QStringLiteral("cannot write %1: %2").arg(h->file.path(), reason);
        ok = false;
    }
    return ok;
}

void Startup::follow(Workspace& ws) {
    // Of several hosts, the one the download went to.
    for (const auto& h : m_hosts)
        FollowDownloadedVoices(ws, h->host, &h->file,
                               m_hosts.size() > 1 ? h->host.deviceInfo().path : QString());
}

Language Startup::installLanguage(Settings& settings, const QLocale& system) {
    return m_translation.installChosen(settings, m_executableDir, system);
}

// The clock and the backend belong to this object, so it must outlive the Workspace made from
// these ports.
Workspace::Ports Startup::ports(const FrontPorts& front) {
    return Workspace::Ports{front.settings, front.prompter, front.log, *m_clock,
                            front.files,    front.audio,    *m_hid};
}

}  // namespace zarvo
