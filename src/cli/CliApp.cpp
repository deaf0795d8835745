#include "cli/CliApp.h"

#include "common/ProgramFolder.h"
#include "link/HidapiBackend.h"
#include "operations/ConfigFiles.h"
#include "operations/TableLoader.h"
#include "operations/Workspace.h"
#include "simhost/EmulatedHost.h"

#include <QCoreApplication>

namespace zarvo::cli {

CliApp::CliApp(QTextStream& o, QTextStream& e) : out(o), err(e), m_log(o) {}

CliApp::~CliApp() = default;

QString CliApp::usage() {
    return QStringLiteral(
        "usage: zarvo-cli [--home DIR] [--simulated-host[=STATE.json]] [--log] [--yes|--no] "
        "COMMAND ...\n"
        "commands:\n"
        "  devices                         search the host, print the devices examined\n"
        "  transact [--no-reply] HEX...    send one payload (direction, command, N, data, "
        "checksum)\n"
        "  files                           list the configuration files\n"
        "  show NAME                       print the rows of NAME and its missing voice files\n"
        "  learn NAME [--keys N]           learn a caller into NAME\n"
        "  set NAME ROW [--key K] [--type T] [--name X] [--display M] [--cancel1..5 X]\n"
        "               [--voice SLOT=PATH]...   edit row ROW (from 1) and store it\n"
        "  delete NAME CODE | delete NAME --all   delete one caller or all callers\n"
        "  save NAME PATH                  write the .zvc export\n"
        "  download NAME                   send NAME's table, the parameters and the clock\n"
        "  upload NAME                     fetch the host's table into the new file NAME\n"
        "  params [--sound N] [--pause N] [--time N] [--num N] [--voice 0|1]\n"
        "  init [--open NAME]              initialise the host\n"
        "  version                         read the host's program version\n"
        "  upgrade FILE                    send a firmware file\n"
        "  serial-write | serial-read      write or read the serial number\n"
        "  search [--code 5A|5B]           search the host's radio channel\n"
        "  search-result                   print the stored search result\n"
        "  sim press CODE | sim fault KIND[=N] | sim show | sim channel FREQ DCS PERIOD\n"
        "                                  drive the simulated host's state file\n");
}

void CliApp::setUp() {
    const QString folder = resolveProgramFolder(m_home, QCoreApplication::applicationDirPath());
    m_settings = std::make_unique<IniSettings>();
    m_prompter = std::make_unique<CliPrompter>(out, m_answer);
    if (m_useSim) {
        if (m_simState.isEmpty()) m_simState = EmulatedHost::defaultStatePath(folder);
        // Waits run on virtual time, but the time of day sent and shown stays the PC's.
        m_virtualClock.setTimeOfDay(m_realClock.timeOfDay());
        m_sim = std::make_unique<EmulatedHost>(m_virtualClock);
        QString error;
        if (!m_sim->loadState(m_simState, &error)) {
            throw UsageError{QStringLiteral("cannot read %1: %2").arg(m_simState, error)};
        }
    } else {
        m_hid = std::make_unique<HidapiBackend>();
    }
    HidBackend& hid = m_useSim ? static_cast<HidBackend&>(*m_sim) : *m_hid;
    Clock& clock = m_useSim ? static_cast<Clock&>(m_virtualClock) : m_realClock;
    m_ws = std::make_unique<Workspace>(
        Workspace::Ports{*m_settings, *m_prompter, m_log, clock, m_files, m_player, hid}, folder);
}

void CliApp::saveSimState() {
    if (!m_sim) return;
    QString error;
    if (!m_sim->saveState(m_simState, &error)) {
        err << "cannot write " << m_simState << ": " << error << Qt::endl;
    }
}

void CliApp::loadFile(const QString& name) {
    Workspace& w = ws();
    w.setCurrentName(name);
    w.missing.startOpen();
    LoadTable(w);
}

bool CliApp::lockFile(const QString& name) {
    Workspace& w = ws();
    if (w.fileLock.acquire(name)) return true;
    w.prompter.show(kFileInUseMessage, kFileInUseTitle, MsgIcon::Error);
    return false;
}

int CliApp::run(QStringList args) {
    try {
        // Global options may stand anywhere; the command's own arguments keep their order.
        QStringList rest;
        for (int i = 0; i < args.size(); ++i) {
            const QString& a = args[i];
            if (a == QStringLiteral("--home")) {
                if (i + 1 >= args.size()) throw UsageError{QStringLiteral("--home needs a folder")};
                m_home = args[++i];
            } else if (a.startsWith(QStringLiteral("--home="))) {
                m_home = a.mid(7);
            } else if (a == QStringLiteral("--simulated-host")) {
                m_useSim = true;
            } else if (a.startsWith(QStringLiteral("--simulated-host="))) {
                m_useSim = true;
                m_simState = a.mid(17);
            } else if (a == QStringLiteral("--log")) {
                m_log.enabled = true;
            } else if (a == QStringLiteral("--yes")) {
                m_answer = CliPrompter::Answer::Yes;
            } else if (a == QStringLiteral("--no")) {
                m_answer = CliPrompter::Answer::No;
            } else {
                rest << a;
            }
        }
        if (rest.isEmpty()) throw UsageError{QStringLiteral("no command given")};
        const QString command = rest.takeFirst();
        if (command == QStringLiteral("help") || command == QStringLiteral("--help")) {
            out << usage();
            return kExitOk;
        }
        if (command == QStringLiteral("sim")) m_useSim = true;
        setUp();
        const int status = dispatch(command, rest);
        saveSimState();
        return status;
    } catch (const UsageError& e) {
        err << "zarvo-cli: " << e.message << "\n" << usage();
        err.flush();
        return kExitUsage;
    }
}

int CliApp::dispatch(const QString& command, QStringList args) {
    if (command == QStringLiteral("devices") || command == QStringLiteral("transact"))
        return runLinkCommand(*this, command, args);
    if (command == QStringLiteral("sim")) return runSimCommand(*this, args);
    static const QStringList table = {QStringLiteral("files"),  QStringLiteral("show"),
                                      QStringLiteral("learn"),  QStringLiteral("set"),
                                      QStringLiteral("delete"), QStringLiteral("save")};
    if (table.contains(command)) {
        if (!ws().OpenStore()) return kExitFailed;
        return runTableCommand(*this, command, args);
    }
    static const QStringList host = {
        QStringLiteral("download"),     QStringLiteral("upload"),      QStringLiteral("params"),
        QStringLiteral("init"),         QStringLiteral("version"),     QStringLiteral("upgrade"),
        QStringLiteral("serial-write"), QStringLiteral("serial-read"), QStringLiteral("search"),
        QStringLiteral("search-result")};
    if (host.contains(command)) return runHostCommand(*this, command, args);
    throw UsageError{QStringLiteral("unknown command: ") + command};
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
    for (const QChar c : digits) {
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            throw UsageError{QStringLiteral("not a hexadecimal digit: ") + c};
    }
    return QByteArray::fromHex(digits.toLatin1());
}

}  // namespace zarvo::cli
