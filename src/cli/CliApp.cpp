#include "cli/CliApp.h"

#include "cli/InterruptStop.h"
#include "cli/TransferLine.h"
#include "link/HostChoice.h"
#include "operations/CommandLine.h"
#include "operations/ConfigFiles.h"
#include "operations/Startup.h"
#include "operations/TableLoader.h"
#include "operations/Workspace.h"
#include "simhost/EmulatedHost.h"
#include "simhost/SharedHostFile.h"

#include <QCoreApplication>

namespace zarvo::cli {

namespace {
const QString kProgram = QStringLiteral("zarvo-cli");

// zarvo-cli's options: the start-up ones and its own. Each command takes its own options
// among its arguments.
class CliCommandLine : public CommandLine {
public:
    CliCommandLine()
        : CommandLine(kProgram, QStringLiteral("[options] COMMAND ..."), Words::Command) {
        addOption({QStringLiteral("log"), QStringLiteral("print the test-data log lines too")});
        addOption({QStringLiteral("yes"), QStringLiteral("answer every question with Yes")});
        addOption({QStringLiteral("no"), QStringLiteral("answer every question with No "
                                                        "(without --yes or --no: Cancel)")});
        addOption({QStringLiteral("json"),
                   QStringLiteral("print one JSON document in place of the text output (files, "
                                  "show, devices, check, diff, backups, params, version, "
                                  "serial-read, search-result, sim show)")});
        addOption({QStringLiteral("progress"),
                   QStringLiteral("print a running transfer's progress on standard error, a "
                                  "line a second (the default when only standard error is a "
                                  "terminal)")});
    }
};
}  // namespace

CliApp::CliApp(QTextStream& o, QTextStream& e, bool outTerminal, bool errTerminal)
    : out(o), err(e), m_log(o), m_outTerminal(outTerminal), m_errTerminal(errTerminal) {}

CliApp::~CliApp() = default;

QString CliApp::usage() {
    return CliCommandLine().helpText() + commandsText();
}

EmulatedHost* CliApp::simulated(int n) {
    return m_startup->simulatedHost(n);
}

int CliApp::simulatedCount() const {
    return m_startup->simulatedHostCount();
}

bool CliApp::selectHost(const QString& device) {
    Workspace& w = ws();
    w.link.chooseDevice(device);
    const std::vector<HidDeviceInfo> hosts = w.link.attachedHosts();
    const HostChoice choice = chooseHost(hosts, device);
    if (choice.outcome != HostChoice::Outcome::Ambiguous &&
        choice.outcome != HostChoice::Outcome::NotFound)
        return true;
    const QString text = choiceFailureText(choice, device, static_cast<int>(hosts.size()));
    w.prompter.show(text + QLatin1Char('\n') + hostListLines(hosts).join(QLatin1Char('\n')),
                    kAppTitle, MsgIcon::Error);
    return false;
}

void CliApp::loadFile(const QString& name) {
    Workspace& w = ws();
    w.file.open(name, CurrentFile::Lock::None);
    w.missing.startOpen();
    LoadTable(w);
}

bool CliApp::lockFile(const QString& name) {
    Workspace& w = ws();
    if (w.file.open(name)) return true;
    ShowLockRefusal(w.prompter, w.file.lock());
    return false;
}

bool CliApp::requireFile(const QString& name) {
    Workspace& w = ws();
    if (w.store.ListFileNames().contains(name)) return true;
    w.prompter.show(QCoreApplication::translate("CliApp", "配置文件 %1 不存在。").arg(name),
                    kAppTitle, MsgIcon::Error);
    return false;
}

QString CliApp::commandOf(const QStringList& args) {
    CliCommandLine line;
    if (line.parse(QStringList{kProgram} + args) != CommandLine::Outcome::Run) return {};
    return line.words().value(0);
}

int CliApp::run(QStringList args) {
    // The language first: a usage error is told in it too.
    m_settings = std::make_unique<IniSettings>();
    m_translation.installChosen(*m_settings, QCoreApplication::applicationDirPath());
    try {
        // Global options may stand before or after the command; the command's own arguments
        // keep their order.
        CliCommandLine line;
        switch (line.parse(QStringList{kProgram} + args)) {
            case CommandLine::Outcome::Help:
                out << usage();
                return kExitOk;
            case CommandLine::Outcome::Version:
                out << line.versionText();
                return kExitOk;
            case CommandLine::Outcome::Error:
                throw UsageError{line.errorText()};
            case CommandLine::Outcome::Run:
                break;
        }
        m_log.enabled = line.isSet(QStringLiteral("log"));
        m_progress = line.isSet(QStringLiteral("progress"));
        if (line.isSet(QStringLiteral("json"))) m_json = std::make_unique<JsonOutput>();
        // The last of --yes and --no counts.
        for (const QString& name : line.optionNames()) {
            if (name == QStringLiteral("yes")) m_answer = CliPrompter::Answer::Yes;
            if (name == QStringLiteral("no")) m_answer = CliPrompter::Answer::No;
        }
        QStringList words = line.words();
        if (words.isEmpty()) throw UsageError{QStringLiteral("no command given")};
        const QString name = words.takeFirst();
        if (name == QStringLiteral("help")) {
            out << usage();
            return kExitOk;
        }
        const CliCommand* command = findCommand(name);
        if (command == nullptr) throw UsageError{QStringLiteral("unknown command: ") + name};
        if (m_json && !(command->needs & CliCommand::Json))
            throw UsageError{name + QStringLiteral(" has no --json output")};
        const int status = runCommand(*command, line.startupOptions(), words);
        if (m_json) {
            out << QString::fromUtf8(m_json->document(name, status));
            out.flush();
        }
        return status;
    } catch (const UsageError& e) {
        // The line that matters, and where the rest is: the whole usage only for --help.
        err << kProgram << ": " << e.message << '\n'
            << QCoreApplication::translate("CliApp", "详见 zarvo-cli --help") << '\n';
        err.flush();
        return kExitUsage;
    }
}

int CliApp::runCommand(const CliCommand& command, const StartupOptions& options, QStringList args) {
    const QString device = (command.needs & CliCommand::Host)
                               ? takeOption(args, QStringLiteral("--device"))
                               : QString();
    StartupOptions startup = options;
    if (command.needs & CliCommand::SimulatedHost) startup.simulatedHost = true;
    // A real host needs real pacing; the simulated one answers on virtual time, so scripts and
    // tests run without waiting, except where a person acts meanwhile (a learn waits for a
    // caller's press, as the window's does).
    const bool realTime = (command.needs & CliCommand::RealTime) != 0;
    m_startup = std::make_unique<Startup>(
        startup, QCoreApplication::applicationDirPath(),
        realTime ? Startup::SimulatedTime::Real : Startup::SimulatedTime::Virtual);
    QString error;
    // The run is one read-modify-write of the simulated host's state: a window or another run
    // sharing the file waits for it. A damaged state is a failure of the run, not of its words.
    // Without the lock (it cannot be made) the command still runs: loading a state that
    // exists, and writing it back, then fail naming the file. A run that waits for a press
    // takes the lock for each of its steps only, as the window does.
    std::vector<SharedHostFile*> held;
    for (int i = 0; i < m_startup->simulatedHostCount() && !realTime; ++i) {
        if (m_startup->sharedState(i)->hold()) held.push_back(m_startup->sharedState(i));
    }
    if (!m_startup->loadState(&error)) {
        err << kProgram << ": " << error << Qt::endl;
        return kExitFailed;
    }
    m_prompter = std::make_unique<CliPrompter>(out, m_answer, m_json.get());
    m_log.json = m_json.get();
    m_ws = std::make_unique<Workspace>(
        m_startup->ports({*m_settings, *m_prompter, m_log, m_files, m_player}),
        m_startup->programFolder());
    m_startup->follow(*m_ws);
    m_transferLine = std::make_unique<TransferLine>(
        *m_ws, out, err, progressStyle(m_outTerminal, m_errTerminal, m_progress));
    m_interruptStop = std::make_unique<InterruptStop>(*m_ws);

    if ((command.needs & CliCommand::Store) && !ws().OpenStore()) return kExitFailed;
    int status = kExitFailed;
    if (!(command.needs & CliCommand::Host) || selectHost(device))
        status = command.run(*this, args);
    if (!m_startup->saveState(&error)) {
        err << kProgram << ": " << error << Qt::endl;
        if (status == kExitOk) status = kExitFailed;
    }
    for (SharedHostFile* file : held) file->release();
    return status;
}

QString takeOption(QStringList& args, const QString& name, bool* present) {
    if (present) *present = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            if (i + 1 >= args.size()) throw UsageError{name + QStringLiteral(" needs a value")};
            const QString value = args[i + 1];
            args.remove(i, 2);
            if (present) *present = true;
            return value;
        }
        if (args[i].startsWith(name + QLatin1Char('='))) {
            const QString value = args[i].mid(name.size() + 1);
            args.removeAt(i);
            if (present) *present = true;
            return value;
        }
    }
    return {};
}

bool takeFlag(QStringList& args, const QString& name) {
    return args.removeAll(name) > 0;
}

QString needName(QStringList& args, const QString& command) {
    if (args.isEmpty()) throw UsageError{command + QStringLiteral(" needs a configuration name")};
    return args.takeFirst();
}

void noMore(const QStringList& args) {
    if (!args.isEmpty()) throw UsageError{QStringLiteral("unexpected argument: ") + args.first()};
}

QByteArray parseHexBytes(const QStringList& words) {
    QString digits = words.join(QString());
    digits.remove(QLatin1Char(' '));
    if (digits.isEmpty() || digits.size() % 2 != 0) {
        throw UsageError{QStringLiteral("hex bytes expected (pairs of hexadecimal digits)")};
    }
    // ASCII digits only: QChar::isDigit() also takes full-width and other scripts' digits,
    // which toLatin1() would mangle into other bytes.
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        const bool hex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!hex) throw UsageError{QStringLiteral("not a hexadecimal digit: ") + c};
    }
    return QByteArray::fromHex(digits.toLatin1());
}

}  // namespace zarvo::cli
