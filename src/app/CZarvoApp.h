#pragma once

#include "operations/StartupOptions.h"

#include <QString>
#include <QStringList>

#include <functional>

class QApplication;

namespace zarvo {

// Start-up of the window program: settings key, command line, program folder, the host
// backend, the Workspace and the main window, run until the window ends.
class CZarvoApp {
public:
    struct Options {
        // What the command line asks for: a window, or only a text and an exit status.
        enum class Action { Run, Help, Version, Error };
        Action action = Action::Run;
        StartupOptions startup;        // --home DIR, --simulated-host[=STATE.json]
        QString screenshot;            // --screenshot FILE (a look at the window, then quit)
        int screenshotDelayMs = 1500;  // --screenshot-delay MS
        QString screenshotCommand;     // --screenshot-command ID|testarea|open:NAME|press:CODE
        bool wholeScreen = false;      // --screenshot-screen: the screen, not the windows alone
        bool hostPanel = true;         // false: --no-host-panel
        QString error;                 // one line naming the mistake (Action::Error)
        QString text;                  // what to print instead of a window
    };

    // arguments[0] is the program. Needs no QApplication: parsed before a display is opened.
    static Options parseArguments(const QStringList& arguments);
    // Prints the help, the version or the mistake with the usage; returns the exit status.
    static int answerWithoutWindow(const Options& options);

    // The whole program: the command line, the QApplication, then the window until it ends.
    // `applicationMade`, when given, is called once the QApplication exists, before anything
    // else uses it. Returns the process exit code.
    static int run(int argc, char** argv,
                   const std::function<void(QApplication&)>& applicationMade = {});

    // InitInstance: needs the QApplication; returns the process exit code.
    int InitInstance(const Options& options);
};

}  // namespace zarvo
