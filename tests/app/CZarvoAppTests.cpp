#include "app/CZarvoApp.h"

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

TEST(AppArguments, NoneGiveTheDefaults) {
    const auto o = CZarvoApp::parseArguments({QStringLiteral("zarvo")});
    EXPECT_TRUE(o.error.isEmpty());
    EXPECT_TRUE(o.home.isEmpty());
    EXPECT_FALSE(o.simulatedHost);
    EXPECT_TRUE(o.screenshot.isEmpty());
}

TEST(AppArguments, HomeAndSimulatedHostInBothSpellings) {
    auto o =
        CZarvoApp::parseArguments({QStringLiteral("zarvo"), QStringLiteral("--home"),
                                   QStringLiteral("/tmp/z"), QStringLiteral("--simulated-host")});
    EXPECT_TRUE(o.error.isEmpty());
    EXPECT_EQ(o.home, QStringLiteral("/tmp/z"));
    EXPECT_TRUE(o.simulatedHost);
    EXPECT_TRUE(o.simulatedState.isEmpty());

    o = CZarvoApp::parseArguments({QStringLiteral("zarvo"), QStringLiteral("--home=/srv/z"),
                                   QStringLiteral("--simulated-host=/tmp/host.json")});
    EXPECT_EQ(o.home, QStringLiteral("/srv/z"));
    EXPECT_TRUE(o.simulatedHost);
    EXPECT_EQ(o.simulatedState, QStringLiteral("/tmp/host.json"));
}

TEST(AppArguments, MistakesAreReported) {
    EXPECT_FALSE(CZarvoApp::parseArguments({QStringLiteral("zarvo"), QStringLiteral("--home")})
                     .error.isEmpty());
    EXPECT_FALSE(CZarvoApp::parseArguments({QStringLiteral("zarvo"), QStringLiteral("--bogus")})
                     .error.isEmpty());
    EXPECT_FALSE(CZarvoApp::parseArguments(
                     {QStringLiteral("zarvo"), QStringLiteral("--screenshot-delay=soon")})
                     .error.isEmpty());
}

}  // namespace
}  // namespace zarvo::test
