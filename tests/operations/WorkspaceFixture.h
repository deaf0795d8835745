#pragma once

#include "common/Clock.h"
#include "common/SettingsKeys.h"
#include "operations/TableLoader.h"
#include "operations/Workspace.h"
#include "simhost/EmulatedHost.h"
#include "support/Fakes.h"

#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

namespace zarvo::test {

// A workspace on a temporary program folder, against the emulated host on virtual time.
class WorkspaceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The download's and the initialisation's own tests run without the backup taken
        // before them (on by default); the backup's tests take the value out again. Set in the
        // map, not written, so that no test sees it among the profile's writes.
        settings.values.insert(keys::kZarvo + QLatin1Char('/') + keys::kBackupHost, 0);
        host = std::make_unique<EmulatedHost>(clock);
        ws = std::make_unique<Workspace>(
            Workspace::Ports{settings, prompter, log, clock, files, player, *host},
            dir.path() + QLatin1Char('/'));
        ASSERT_TRUE(ws->OpenStore());
    }

    // Puts the workspace on another program folder (a full or a read-only disk), with the same
    // ports and host.
    void moveTo(const QString& programFolder) {
        ws = std::make_unique<Workspace>(
            Workspace::Ports{settings, prompter, log, clock, files, player, *host},
            programFolder + QLatin1Char('/'));
        ASSERT_TRUE(ws->OpenStore());
    }

    // Makes name current and loads it, as Open does.
    void openFile(const QString& name) {
        ws->file.open(name, CurrentFile::Lock::None);
        ws->missing.startOpen();
        LoadTable(*ws);
    }

    RelationRow row(const QString& code, const QString& key, const QString& type = {}) {
        RelationRow r;
        r.code = code;
        r.key = key;
        r.type = type;
        r.fileName = ws->currentName();
        return r;
    }

    // Runs work in a forked child process with a workspace of its own (same ports, same program
    // folder, its own store connection); work sets up whatever kills the child (SIGKILL, as a
    // crash or a power cut would stop it) on the way. True when the child was killed; false when
    // work ran to its end first, which it must do with success.
    bool killedInChild(const std::function<bool(Workspace&)>& work) {
        const pid_t pid = fork();
        if (pid == 0) {
            Workspace child(Workspace::Ports{settings, prompter, log, clock, files, player, *host},
                            dir.path() + QLatin1Char('/'));
            if (!child.OpenStore()) _exit(2);
            _exit(work(child) ? 0 : 3);
        }
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
            return true;
        }
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        return false;
    }

    QStringList column(int col) const {
        QStringList out;
        for (int r = 0; r < ws->table.rows(); ++r) out << ws->table.cell(r, col);
        return out;
    }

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
