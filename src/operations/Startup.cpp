#include "operations/Startup.h"

#include "common/ProgramFolder.h"
#include "link/HidapiBackend.h"
#include "simhost/EmulatedHost.h"

namespace zarvo {

Startup::Startup(const StartupOptions& options, const QString& executableDir, SimulatedTime time)
    : m_folder(resolveProgramFolder(options.home, executableDir)) {
    // Waits on virtual time take none, but the time of day sent and shown stays the PC's.
    m_virtualClock.setTimeOfDay(m_realClock.timeOfDay());
    if (options.simulatedHost) {
        m_clock =
            time == SimulatedTime::Virtual ? static_cast<Clock*>(&m_virtualClock) : &m_realClock;
        auto host = std::make_unique<EmulatedHost>(*m_clock);
        m_simulated = host.get();
        m_hid = std::move(host);
        m_statePath = options.simulatedState.isEmpty() ? EmulatedHost::defaultStatePath(m_folder)
                                                       : options.simulatedState;
    } else {
        m_clock = &m_realClock;
        m_hid = std::make_unique<HidapiBackend>();
    }
}

Startup::~Startup() = default;

bool Startup::loadState(QString* error) {
    if (m_simulated == nullptr) return true;
    QString reason;
    if (m_simulated->loadState(m_statePath, &reason)) return true;
    if (error) *error = QStringLiteral("cannot read %1: %2").arg(m_statePath, reason);
    return false;
}

bool Startup::saveState(QString* error) const {
    if (m_simulated == nullptr) return true;
    QString reason;
    if (m_simulated->saveState(m_statePath, &reason)) return true;
    if (error) *error = QStringLiteral("cannot write %1: %2").arg(m_statePath, reason);
    return false;
}

Workspace::Ports Startup::ports(const FrontPorts& front) {
    return Workspace::Ports{front.settings, front.prompter, front.log, *m_clock,
                            front.files,    front.audio,    *m_hid};
}

}  // namespace zarvo
