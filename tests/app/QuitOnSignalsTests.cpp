#include "app/QuitOnSignals.h"

#include <QApplication>
#include <QTimer>

#include <csignal>

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

TEST(QuitOnSignals, SigtermAndSigintEndTheEventLoopCleanly) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        QuitOnSignals quit;
        ASSERT_TRUE(quit.isActive());
        int seen = 0;
        QObject::connect(&quit, &QuitOnSignals::quitting, [&seen](int s) { seen = s; });
        QTimer::singleShot(0, [signal] { std::raise(signal); });
        // Should the signal be lost, the loop ends with another code instead of hanging.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(20000);
        EXPECT_EQ(QApplication::exec(), 0);
        guard.stop();
        EXPECT_EQ(seen, signal);
        EXPECT_EQ(quit.received(), signal);
    }
    // Once the handlers are gone, the defaults are back.
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

}  // namespace
}  // namespace zarvo::test
