#pragma once

// A Workspace on test ports and the emulated host, with the main window over it.

#include "app/CZarvoDlg.h"
#include "common/Clock.h"
#include "operations/Workspace.h"
#include "simhost/EmulatedHost.h"
#include "support/Fakes.h"

#include <QComboBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zarvo {
class SetRowsDlg;
}

namespace zarvo::test {

class AppFixture : public ::testing::Test {
protected:
    AppFixture();
    ~AppFixture() override;

    // Builds the window (after the test has prepared settings or the host).
    CZarvoDlg& window();
    // Shows the window and gives it the keyboard focus.
    void showActive();
    // Shows the window and waits for its first paint, after which the store is open.
    CZarvoDlg& shownWithStore();
    // Opens the grid's drop-down editor on a cell and gives it the focus; null when none opened.
    QComboBox* openGridEditor(int row, int col);
    // Lets the view commit an editor and the delegate report a refusal (queued calls).
    static void settle();
    // Chooses 设置所选行… in the grid's menu; fill then works on the dialog it opens.
    void setThroughMenu(const std::function<void(SetRowsDlg&)>& fill);

    QTemporaryDir home;
    MemorySettings settings;
    ScriptedPrompter prompter;
    VectorLog log;
    VirtualClock clock;
    FakeFilePicker files;
    FakeAudioPlayer audio;
    EmulatedHost host{clock};
    std::unique_ptr<Workspace> ws;
    std::unique_ptr<CZarvoDlg> dlg;
};

}  // namespace zarvo::test
