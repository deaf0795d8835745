#pragma once

#include "common/Clock.h"
#include "link/EmulatedHost.h"
#include "support/Fakes.h"
#include "workspace/Workspace.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zarvo::test {

// A workspace on a temporary program folder against the emulated host, on virtual time.
class HostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        host = std::make_unique<EmulatedHost>(clock);
        ws = std::make_unique<Workspace>(
            Workspace::Ports{settings, prompter, log, clock, files, player, *host},
            dir.path() + QLatin1Char('/'));
        ASSERT_TRUE(ws->OpenStore());
    }

    // Stores rows under name and makes it the current, loaded file.
    void openFileWith(const QString& name, std::vector<RelationRow> rows);

    // The payload part (bytes 3..) of every report the host accepted.
    std::vector<QByteArray> writtenPayloads() const;

    QTemporaryDir dir;
    VirtualClock clock;
    MemorySettings settings;
    ScriptedPrompter prompter;
    VectorLog log;
    FakeFilePicker files;
    FakeAudioPlayer player;
    std::unique_ptr<EmulatedHost> host;
    std::unique_ptr<Workspace> ws;
};

}  // namespace zarvo::test
