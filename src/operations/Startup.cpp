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

namespace zarvo {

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
        m_clock =
            time == SimulatedTime::Virtual ? static_cast<Clock*>(&m_virtualClock) : &m_realClock;
        m_simulated = std::make_unique<EmulatedHost>(*m_clock);
        m_statePath = options.simulatedState.isEmpty() ? EmulatedHost::defaultStatePath(m_folder)
                                                       : options.simulatedState;
        m_shared = std::make_unique<SharedHostFile>(*m_simulated, m_statePath);
        m_hid = std::make_unique<SharedHostBackend>(*m_simulated, *m_shared, *m_clock);
    } else {
        m_clock = &m_realClock;
        m_hid = std::make_unique<HidapiBackend>();
    }
}

Startup::~Startup() = default;

bool Startup::loadState(QString* error) {
    if (!m_shared) return true;
    QString reason;
    if (m_shared->load(&reason)) return true;
    if (error) *error = QStringLiteral("cannot read %1: %2").arg(m_statePath, reason);
    return false;
}

bool Startup::loadStateOrStartFresh(QString* notice) {
    QString error;
    if (loadState(&error)) {
        if (notice) notice->clear();
        return true;
    }
    QString moveError;
    const bool moved = setAsideDamagedState(&moveError);
    if (notice) {
        *notice = moved ? QStringLiteral("%1; kept aside as %2, a fresh simulated host starts")
                              .arg(error, m_shared->damagedPath())
                        : QStringLiteral("%1; %2").arg(error, moveError);
    }
    return moved;
}

bool Startup::setAsideDamagedState(QString* error) {
    if (!m_shared) return true;
    QString reason;
    if (m_shared->setAsideDamaged(&reason)) return true;
    if (error) *error = QStringLiteral("cannot move %1 aside: %2").arg(m_statePath, reason);
    return false;
}

bool Startup::saveState(QString* error) {
    if (!m_shared) return true;
    QString reason;
    if (m_shared->update({}, &reason)) return true;
    if (error) *error = QStringLiteral("cannot write %1: %2").arg(m_statePath, reason);
    return false;
}

void Startup::follow(Workspace& ws) {
    if (m_simulated) FollowDownloadedVoices(ws, *m_simulated, m_shared.get());
}

Language Startup::installLanguage(Settings& settings, const QLocale& system) {
    return m_translation.installChosen(settings, m_executableDir, system);
}

Workspace::Ports Startup::ports(const FrontPorts& front) {
    return Workspace::Ports{front.settings, front.prompter, front.log, *m_clock,
                            front.files,    front.audio,    *m_hid};
}

}  // namespace zarvo
