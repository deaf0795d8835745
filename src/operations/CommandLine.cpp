/*
 * Splits the arguments into options, which go to QCommandLineParser, and the words of a command,
 * which are kept aside in order. parse does the sorting and returns what the front should do next;
 * startupOptions, words and errorText then give the results of that call. Options are registered
 * both with the parser and in the class's own lists, from which find recognises them and helpText
 * lays them out. The front's own options must be added before parse.
 */
#include "operations/CommandLine.h"

#include "BuildConfig.h"

#include <algorithm>
#include <utility>

namespace zarvo {

namespace {
const QString kHome = QStringLiteral("home");
const QString kSimulatedHost = QStringLiteral("simulated-host");
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");
constexpr qsizetype kHelpWidth = 100;

// "--home", "-home", "--home=DIR" and "-h" all name the option "home" or "h".
QString optionName(const QString& word) {
    if (!word.startsWith(QLatin1Char('-')) || word.size() < 2) return {};
    QString name = word.mid(word.startsWith(QStringLiteral("--")) ? 2 : 1);
    // Without '=' indexOf gives -1, and left(-1) returns the whole name. "--home=DIR" becomes
    // "home=DIR" and is cut at 4 to "home". A lone "--" gives an empty name, so it does not count
    // as an option.
    return name.left(name.indexOf(QLatin1Char('=')));
}

// "-h, --help", "--home DIR", "--simulated-host[=STATE.json]".
QString synopsis(const QCommandLineOption& option) {
    QStringList names;
    for (const QString& n : option.names())
        names << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
    QString text = names.join(QStringLiteral(", "));
    // QCommandLineParser has no options with an optional value; this one flag takes one.
    if (option.names().contains(kSimulatedHost)) return text + QStringLiteral("[=STATE.json]");
    if (!option.valueName().isEmpty()) text += QLatin1Char(' ') + option.valueName();
    return text;
}
}  // namespace

CommandLine::CommandLine(QString program, QString synopsis, Words words)
    : m_program(std::move(program)), m_synopsis(std::move(synopsis)), m_kind(words) {
    // Single-dash words are whole option names, as Qt's own options (-platform) are.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    addOption(QCommandLineOption(kHome,
                                 QStringLiteral("the program folder (Database/, set.txt, "
                                                "configuration and voice folders)"),
                                 QStringLiteral("DIR")));
    addOption(QCommandLineOption(
        kSimulatedHost,
        QStringLiteral("use the simulated host; it keeps its state in STATE.json (default: "
                       "simulated-host.json in the program folder); given again, or with a "
                       "list a.json,b.json, one more host for each file")));
    // Listed last in the help, after the front's own options.
    m_last << QCommandLineOption({QStringLiteral("h"), kHelp},
                                 QStringLiteral("print this help and exit"))
           << QCommandLineOption({QStringLiteral("v"), kVersion},
                                 QStringLiteral("print the version and exit"));
    for (const QCommandLineOption& o : m_last) m_parser.addOption(o);
}

// Both registrations are needed: an option known to the parser alone would be missed by find, and
// so be taken as a word after the command, and it would be missing from the help.
void CommandLine::addOption(const QCommandLineOption& option) {
    m_parser.addOption(option);
    m_options << option;
}

// The pointer leads into m_options or m_last, so it must not be kept across addOption, which can
// move the elements. Plain words and undeclared options give nullptr.
const QCommandLineOption* CommandLine::find(const QString& word) const {
    const QString name = optionName(word);
    if (name.isEmpty()) return nullptr;
    for (const QList<QCommandLineOption>* list : {&m_options, &m_last}) {
        for (const QCommandLineOption& o : *list) {
            if (o.names().contains(name)) return &o;
        }
    }
    return nullptr;
}

// Clears the results of an earlier call first. The program name is passed on as the first option
// because the parser skips its first element.
CommandLine::Outcome CommandLine::parse(const QStringList& arguments) {
    m_words.clear();
    m_simulatedStates.clear();
    m_error.clear();
    // The parser sees the options alone; the command's words are kept aside, in their order.
    QStringList options = {arguments.value(0, m_program)};
    bool inCommand = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Before a command, "--" ends the options and the rest become words. After the command has
        // begun, it is an ordinary word and is kept.
        if (!inCommand && a == QStringLiteral("--")) {
            m_words << arguments.mid(i + 1);
            break;
        }
        const QCommandLineOption* option = find(a);
        // Ahead of the command an undeclared option still goes to the parser, which reports it.
        // Behind the command it is a word, so "COMMAND --keys 5 --version" keeps COMMAND, --keys
        // and 5, provided --keys is not declared, and passes on --version.
        if (inCommand ? option == nullptr : optionName(a).isEmpty()) {
            m_words << a;
            inCommand = m_kind == Words::Command;
            continue;
        }
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        // The parser knows this option as a flag and would reject a value. The file names are
        // therefore collected here and the bare flag passed on; "=a.json,,b.json" adds two names,
        // because empty parts are skipped.
        if (option != nullptr && option->names().contains(kSimulatedHost) && eq > 0) {
            m_simulatedStates << a.mid(eq + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
            options << QStringLiteral("--") + kSimulatedHost;
            continue;
        }
        options << a;
        const bool takesValue = option != nullptr && !option->valueName().isEmpty();
        // The value travels with its option, otherwise the DIR of "--home DIR" would be taken for
        // the command. If the value is missing at the end, the parser reports it.
        if (takesValue && eq < 0 && i + 1 < arguments.size()) options << arguments[++i];
    }

    // parse() reports mistakes through its result, whereas process() would print them and exit by
    // itself.
    if (!m_parser.parse(options)) {
        m_error = m_parser.errorText();
        return Outcome::Error;
    }
    // A parser error comes before help, help before version, and both before the complaint about a
    // stray word.
    if (m_parser.isSet(kHelp)) return Outcome::Help;
    if (m_parser.isSet(kVersion)) return Outcome::Version;
    if (m_kind == Words::None && !m_words.isEmpty()) {
        m_error = QStringLiteral("unexpected argument: ") + m_words.first();
        return Outcome::Error;
    }
    return Outcome::Run;
}

StartupOptions CommandLine::startupOptions() const {
    StartupOptions o;
    o.home = m_parser.value(kHome);
    o.simulatedHost = m_parser.isSet(kSimulatedHost);
    o.simulatedStates = m_simulatedStates;
    return o;
}

QString CommandLine::helpText() const {
    const QList<QCommandLineOption> shown = m_options + m_last;
    // Hidden options are left out of the width, so a long one does not push the descriptions to
    // the right.
    qsizetype width = 0;
    for (const QCommandLineOption& o : shown) {
        if (!(o.flags() & QCommandLineOption::HiddenFromHelp))
            width = std::max(width, synopsis(o).size());
    }
    QString text = QStringLiteral("usage: ") + m_program + QLatin1Char(' ') + m_synopsis +
                   QStringLiteral("\noptions:\n");
    // Descriptions wrap at kHelpWidth, their lines starting in one column.
    const QString indent(width + 4, QLatin1Char(' '));
    for (const QCommandLineOption& o : shown) {
        if (o.flags() & QCommandLineOption::HiddenFromHelp) continue;
        QString line = QStringLiteral("  ") + synopsis(o).leftJustified(width) + QLatin1Char(' ');
        for (const QString& word : o.description().split(QLatin1Char(' '))) {
            // The line starts with width + 3 characters and each word adds a space before itself,
            // so the text begins after width + 4, the size of indent. A line longer than indent
            // already holds a word; without that test, an overlong first word would leave a line
            // with no description.
            if (line.size() + 1 + word.size() > kHelpWidth && line.size() > indent.size()) {
                text += line + QLatin1Char('\n');
                line = indent.left(indent.size() - 1);
            }
            line += QLatin1Char(' ') + word;
        }
        text += line + QLatin1Char('\n');
    }
    return text;
}

QString CommandLine::versionText() const {
    return m_program + QLatin1Char(' ') + QLatin1String(build::kVersion) + QLatin1Char('\n');
}

}  // namespace zarvo
