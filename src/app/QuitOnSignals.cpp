/*
 * Turns SIGTERM and SIGINT into a normal event loop exit: the handler writes the signal number
 * into one end of a socket pair, and a notifier on the other end reads it inside the loop, emits
 * quitting and quits. The pair is global because a signal handler receives no object pointer.
 */
#include "app/QuitOnSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

namespace zarvo {

namespace {
int g_pipe[2] = {-1, -1};
struct sigaction g_previousTerm {};
struct sigaction g_previousInt {};

void onSignal(int signal) {
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &byte, 1);
}
}  // namespace

QuitOnSignals::QuitOnSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) return;
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitOnSignals::onReadable);
    // The handlers go in last, when the pair and the notifier are ready for a byte.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &g_previousTerm);
    sigaction(SIGINT, &action, &g_previousInt);
}

QuitOnSignals::~QuitOnSignals() {
    if (m_notifier == nullptr) return;
    // Handlers are put back before the ends are closed, so no late signal writes to a closed
    // descriptor.
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    sigaction(SIGINT, &g_previousInt, nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void QuitOnSignals::onReadable() {
    unsigned char byte = 0;
    if (::read(g_pipe[1], &byte, 1) != 1) return;
    m_received = byte;
    emit quitting(byte);
    QCoreApplication::quit();
}

}  // namespace zarvo
