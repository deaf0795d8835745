#pragma once

#include "common/Clock.h"
#include "hidraw/HidrawTestbed.h"
#include "link/HidapiBackend.h"
#include "operations/Workspace.h"
#include "support/Fakes.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zarvo::test {

// A workspace on the real clock whose link goes through the real HidapiBackend to a umockdev
// testbed with one host at /dev/hidraw0. Skips the test, with the reason, where umockdev
// cannot run.
class HidrawFixture : public ::testing::Test {
protected:
    // Long enough for a loaded machine, short enough that a test waiting for a failure does
    // not wait for the host's own 5000 ms.
    static constexpr LinkTimeouts kTimeouts{2000, 1000};

    void SetUp() override;
    void TearDown() override;

    HidrawHostNode& node(int index = 0) { return bed->host(index); }
    // Plugs in one more host; fails the test when the testbed refuses it.
    HidrawHostNode& addHost();

    // The payloads (bytes 3..) of every report host `index` accepted.
    std::vector<QByteArray> writtenTo(int index = 0);

    std::unique_ptr<HidrawTestbed> bed;
    QTemporaryDir dir;
    RealClock clock;
    MemorySettings settings;
    ScriptedPrompter prompter;
    VectorLog log;
    FakeFilePicker files;
    FakeAudioPlayer player;
    std::unique_ptr<HidapiBackend> hid;
    std::unique_ptr<Workspace> ws;
    QElapsedTimer elapsed;
};

}  // namespace zarvo::test
