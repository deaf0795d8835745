#pragma once

#include "common/Clock.h"
#include "link/HostLink.h"
#include "link/LinkTestHelpers.h"
#include "simhost/EmulatedHost.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace zarvo::test {

// The link on virtual time against the emulated host, with recording ports.
class EmulatedHostFixture : public ::testing::Test {
protected:
    VirtualClock clock;
    EmulatedHost host{clock};
    VectorLog log;
    ScriptedPrompter prompter;
    FakeTransactView view;
    HostLink link{host, log, clock, prompter};

    // Connects and forgets what connecting logged.
    void connect() {
        ASSERT_EQ(link.FindHost(), 1);
        log.lines.clear();
    }
};

}  // namespace zarvo::test
