#pragma once

#include "cli/CliCommand.h"
#include "cli/CliPorts.h"
#include "cli/JsonOutput.h"
#include "common/NullPorts.h"
#include "common/Settings.h"
#include "operations/ProgramLanguage.h"
#include "operations/StartupOptions.h"
#include "operations/TableImport.h"

#include <QStringList>
#include <QTextStream>

#include <memory>

namespace zarvo {
class EmulatedHost;
class Startup;
class Workspace;
}  // namespace zarvo

namespace zarvo::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
// import and restore stored every row but could not build every voice file or write the
// parameters.
inline constexpr int kExitIncomplete = 3;

// The exit status of an import or a restore.
inline int importExitStatus(ImportOutcome outcome) {
    switch (outcome) {
        case ImportOutcome::Imported:
            return kExitOk;
        case ImportOutcome::Incomplete:
            return kExitIncomplete;
        case ImportOutcome::Refused:
            break;
    }
    return kExitFailed;
}

// A usage error: printed with a pointer to --help, exit status 2.
struct UsageError {
    QString message;
};

// Global options, the ports and the workspace of one zarvo-cli run.
class InterruptStop;
class TransferLine;

class CliApp {
public:
    // outTerminal, errTerminal: whether standard output and standard error are terminals,
    // which choose how a running transfer shows its figures (progressStyle).
    CliApp(QTextStream& out, QTextStream& err, bool outTerminal = false, bool errTerminal = false);
    ~CliApp();

    // Parses argv (without the program name) and runs the command. Returns the exit status.
    int run(QStringList args);
    // The command that args (without the program name) name; empty when they name none. Needs
    // no application object, so main() can choose which one to make.
    static QString commandOf(const QStringList& args);

    QTextStream& out;
    QTextStream& err;
    Workspace& ws() { return *m_ws; }
    CliLog& log() { return m_log; }
    // The document of this run, with --json; null without it.
    JsonOutput* json() { return m_json.get(); }
    InterruptStop& interruptStop() { return *m_interruptStop; }
    // The n-th emulated host, when --simulated-host is given (or a "sim" command runs).
    EmulatedHost* simulated(int n = 0);
    // How many there are: one for each --simulated-host.
    int simulatedCount() const;

    // Makes NAME the current configuration file and loads its rows, as Open does, without
    // the lock that only a window needs while a file stays open.
    void loadFile(const QString& name);
    // For commands that change a file's rows: refuses (with the window's message) a file that
    // a running window holds open, and holds it for the rest of this run.
    bool lockFile(const QString& name);
    // For commands that need NAME to hold rows already: says so when it holds none.
    bool requireFile(const QString& name);

    // Points the link at the host --device names (SERIAL or NODE; empty: none named). With
    // several hosts attached and none named, or a name that no attached host goes by, shows
    // why with the list of hosts and returns false.
    bool selectHost(const QString& device);

    // The options and the commands, as --help and "help" print them.
    static QString usage();

private:
    int runCommand(const CliCommand& command, const StartupOptions& options, QStringList args);

    CliLog m_log;
    std::unique_ptr<CliPrompter> m_prompter;
    NullFilePicker m_files;
    NullAudioPlayer m_player;
    std::unique_ptr<IniSettings> m_settings;
    ProgramTranslation m_translation;
    std::unique_ptr<Startup> m_startup;
    std::unique_ptr<Workspace> m_ws;
    std::unique_ptr<TransferLine> m_transferLine;
    std::unique_ptr<InterruptStop> m_interruptStop;
    bool m_outTerminal = false;
    bool m_errTerminal = false;
    bool m_progress = false;  // --progress
    std::unique_ptr<JsonOutput> m_json;
    CliPrompter::Answer m_answer = CliPrompter::Answer::None;
};

// Takes "--name VALUE" out of args; empty when absent. Throws UsageError when VALUE is missing.
QString takeOption(QStringList& args, const QString& name, bool* present = nullptr);
bool takeFlag(QStringList& args, const QString& name);
// Takes the configuration name that stands first in args; throws UsageError when there is none.
QString needName(QStringList& args, const QString& command);
// Throws UsageError when args still holds anything.
void noMore(const QStringList& args);
// Parses hex bytes given spaced or not ("01 C5 00 39", "01C50039"); throws UsageError.
QByteArray parseHexBytes(const QStringList& words);

}  // namespace zarvo::cli
