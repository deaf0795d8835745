#pragma once

#include <QString>
#include <QStringList>

namespace zarvo {

// Start-up of the window program: settings key, command line, program folder, the host
// backend, the Workspace and the main window, run until the window ends.
class CZarvoApp {
public:
    struct Options {
        QString home;                  // --home DIR
        bool simulatedHost = false;    // --simulated-host[=STATE.json]
        QString simulatedState;        // the state file, empty for the default
        QString screenshot;            // --screenshot FILE (a look at the window, then quit)
        int screenshotDelayMs = 1500;  // --screenshot-delay MS
        QString screenshotCommand;     // --screenshot-command ID|testarea
        QString error;                 // set when the command line cannot be used
    };

    static Options parseArguments(const QStringList& arguments);

    // InitInstance: needs the QApplication; returns the process exit code.
    int InitInstance();
};

}  // namespace zarvo
