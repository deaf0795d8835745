/*
 * Turns Ctrl+C into a cancel request while the workspace reports a running transfer, or between
 * arm() and disarm(). The workspace is reached through a global pointer, as a signal handler is
 * given no object.
 */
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
    disarm();
}

void InterruptStop::arm() {
    // Repeated running reports must not install the handler again, or a second Ctrl+C would not
    // end the program.
    if (m_armed) return;
    g_workspace.store(&m_ws);
    std::signal(SIGINT, onInterrupt);
    m_armed = true;
}

void InterruptStop::disarm() {
    if (!m_armed) return;
    // The handler goes before the pointer, the reverse of arm().
    std::signal(SIGINT, SIG_DFL);
    g_workspace.store(nullptr);
    m_armed = false;
}

void InterruptStop::follow(const TransferStatus& status) {
    if (status.running) {
        arm();
    } else {
        disarm();
    }
}

}  // namespace zarvo::cli
