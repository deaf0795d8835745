#include "cli/InterruptStop.h"

#include "operations/TransferStatus.h"
#include "operations/Workspace.h"

#include <atomic>
#include <csignal>

namespace zarvo::cli {

namespace {

std::atomic<Workspace*> g_workspace{nullptr};

extern "C" void onInterrupt(int) {
    // Only a lock-free store and the reset of this signal's handler: both safe here.
    if (Workspace* ws = g_workspace.load()) ws->requestCancel();
    std::signal(SIGINT, SIG_DFL);
}

}  // namespace

InterruptStop::InterruptStop(Workspace& ws) : m_ws(ws) {
    connect(&ws, &Workspace::transferChanged, this, &InterruptStop::follow);
}

InterruptStop::~InterruptStop() {
    if (m_armed) {
        std::signal(SIGINT, SIG_DFL);
        g_workspace.store(nullptr);
    }
}

void InterruptStop::follow(const TransferStatus& status) {
    if (status.running && !m_armed) {
        g_workspace.store(&m_ws);
        std::signal(SIGINT, onInterrupt);
        m_armed = true;
    } else if (!status.running && m_armed) {
        std::signal(SIGINT, SIG_DFL);
        g_workspace.store(nullptr);
        m_armed = false;
    }
}

}  // namespace zarvo::cli
