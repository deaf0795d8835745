/*
 * Drives the command line parser twice over: a table of argument lists run through one
 * parameterized test, and a test of the help and version texts. Each table case builds a new
 * parser, parses the program name plus the arguments of the case, and compares the outcome and the
 * error text. The command words and startup options are compared for cases that end in Run. The
 * text test reads the help before it parses, on a single parser with one shown and one hidden
 * option.
 */
#include "BuildConfig.h"
#include "operations/CommandLine.h"

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

using Outcome = CommandLine::Outcome;
using Words = CommandLine::Words;

// One row of the table. The fields are filled by position in the list below, so a new field in the
// middle would shift the values of the cases there.
struct ParseCase {
    const char* what;
    // Command lets words through and keeps them; with None the first stray word is an error.
    Words kind;
    QStringList args;  // after the program
    Outcome outcome;
    // The command with its own arguments, in the order given and without the options the parser
    // took for itself.
    QStringList words;
    // Filled as home, simulatedHost, simulatedStates. The flag and the list are separate because a
    // simulated host may be asked for without a state file, which gives true and an empty list.
    StartupOptions startup;
    QString error;
};

// GoogleTest finds this through the namespace of ParseCase, so it has to stay in the same one.
// Without it a failure would print the raw bytes of the case instead of its name.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.what;
}

class CommandLineParse : public ::testing::TestWithParam<ParseCase> {};

// The parser knows --log here besides its built-in options. It is a flag without a value name,
// which is why --log=1 is an error and why --log vanishes from the words even when it stands after
// the command.
TEST_P(CommandLineParse, SplitsOptionsFromTheCommand) {
    const ParseCase& c = GetParam();
    CommandLine line(QStringLiteral("prog"), QStringLiteral("[options] COMMAND ..."), c.kind);
    line.addOption({QStringLiteral("log"), QStringLiteral("log")});
    // The program name goes first, as in a real argument list; the cases leave it out.
    const Outcome outcome = line.parse(QStringList{QStringLiteral("prog")} + c.args);
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(line.errorText(), c.error);
    // Help, Version and Error have no words or options to compare, so those cases leave both
    // fields empty.
    if (c.outcome != Outcome::Run) return;
    EXPECT_EQ(line.words(), c.words);
    const StartupOptions o = line.startupOptions();
    EXPECT_EQ(o.home, c.startup.home);
    EXPECT_EQ(o.simulatedHost, c.startup.simulatedHost);
    EXPECT_EQ(o.simulatedStates, c.startup.simulatedStates);
}

// A value for --simulated-host is taken only after an equals sign. In "--simulated-host files" the
// word files therefore stays the command and the state list is empty, while
// "--simulated-host=/b.json,/c.json" adds two entries to the one given earlier. An unknown option
// is an error before the command but belongs to the command after it: --bogus fails in front of
// files, whereas --keys 5 after learn stays in the words. Known options are still picked out
// there, so --home at the very end lacks its value.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineParse,
    ::testing::Values(
        ParseCase{"nothing", Words::Command, {}, Outcome::Run, {}, {}, {}},
        ParseCase{"options before the command",
                  Words::Command,
                  {"--home", "/a", "--simulated-host", "files"},
                  Outcome::Run,
                  {"files"},
                  {"/a", true, {}},
                  {}},
        ParseCase{"the state file in the option",
                  Words::Command,
                  {"--home=/a", "--simulated-host=/s.json", "show", "f"},
                  Outcome::Run,
                  {"show", "f"},
                  {"/a", true, {"/s.json"}},
                  {}},
        ParseCase{
            "options after the command, its own options kept in order",
            Words::Command,
            {"learn", "x", "--keys", "5", "--home", "/b", "--log", "--simulated-host=/t.json"},
            Outcome::Run,
            {"learn", "x", "--keys", "5"},
            {"/b", true, {"/t.json"}},
            {}},
        ParseCase{"several simulated hosts, one a time or in a list",
                  Words::Command,
                  {"--simulated-host=/a.json", "devices", "--simulated-host=/b.json,/c.json"},
                  Outcome::Run,
                  {"devices"},
                  {{}, true, {"/a.json", "/b.json", "/c.json"}},
                  {}},
        ParseCase{"a command option given twice",
                  Words::Command,
                  {"set", "f", "1", "--voice", "语音1=/v.mp3", "--voice", "语音2=/w.mp3", "--all"},
                  Outcome::Run,
                  {"set", "f", "1", "--voice", "语音1=/v.mp3", "--voice", "语音2=/w.mp3", "--all"},
                  {},
                  {}},
        ParseCase{
            "words after --", Words::Command, {"--", "--odd"}, Outcome::Run, {"--odd"}, {}, {}},
        ParseCase{"unknown option before the command",
                  Words::Command,
                  {"--bogus", "files"},
                  Outcome::Error,
                  {},
                  {},
                  "Unknown option 'bogus'."},
        ParseCase{"missing value after the command",
                  Words::Command,
                  {"files", "--home"},
                  Outcome::Error,
                  {},
                  {},
                  "Missing value after '--home'."},
        ParseCase{"a flag with a value",
                  Words::Command,
                  {"--log=1", "files"},
                  Outcome::Error,
                  {},
                  {},
                  "Unexpected value after '--log'."},
        ParseCase{"help after the command",
                  Words::Command,
                  {"learn", "--help"},
                  Outcome::Help,
                  {},
                  {},
                  {}},
        ParseCase{"short help", Words::None, {"-h"}, Outcome::Help, {}, {}, {}},
        ParseCase{"short version", Words::Command, {"-v"}, Outcome::Version, {}, {}, {}},
        ParseCase{"a word where none is taken",
                  Words::None,
                  {"--log", "stray"},
                  Outcome::Error,
                  {},
                  {},
                  "unexpected argument: stray"},
        ParseCase{"options anywhere without a command",
                  Words::None,
                  {"--simulated-host=/w.json", "--log", "--home", "/c"},
                  Outcome::Run,
                  {},
                  {"/c", true, {"/w.json"}},
                  {}}));

// The help is checked line by line, so that the column limit and the start of each option line can
// be tested without fixing the whole text.
TEST(CommandLineText, HelpListsTheShownOptionsWithinOneHundredColumns) {
    CommandLine line(QStringLiteral("prog"), QStringLiteral("[options]"), Words::None);
    // The third string is the value name. It makes the option take a value and appears in the help
    // as "--shot FILE".
    line.addOption(
        {QStringLiteral("shot"), QStringLiteral("take a picture"), QStringLiteral("FILE")});
    QCommandLineOption hidden(QStringLiteral("platform"), QString(), QStringLiteral("NAME"));
    // The flag affects the help text alone. The parse further down passes this option with a
    // single dash and a separate value, and still expects Run.
    hidden.setFlags(QCommandLineOption::HiddenFromHelp);
    line.addOption(hidden);

    const QString help = line.helpText();
    EXPECT_TRUE(help.startsWith(QStringLiteral("usage: prog [options]\noptions:\n")));
    const QStringList lines = help.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The expected starts end in a space, so the option and its value name must be complete: "
    // --home DIRECTORY" would not match "  --home DIR ". Any line may match, so this loop does not
    // check the order.
    for (const QString& expected :
         {QStringLiteral("  --home DIR "), QStringLiteral("  --simulated-host[=STATE.json] "),
          QStringLiteral("  --shot FILE "), QStringLiteral("  -h, --help "),
          QStringLiteral("  -v, --version ")}) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const QString& l) { return l.startsWith(expected); }))
            << expected.toStdString() << "\n"
            << help.toStdString();
    }
    EXPECT_FALSE(help.contains(QStringLiteral("platform")));
    // The size counts UTF-16 units, which equals columns as long as the help stays plain ASCII.
    for (const QString& l : lines) EXPECT_LE(l.size(), 100) << l.toStdString();
    // The front's own options stand before --help and --version.
    EXPECT_LT(help.indexOf(QStringLiteral("--shot")), help.indexOf(QStringLiteral("--help")));
    // The hidden option is still accepted.
    EXPECT_EQ(
        line.parse({QStringLiteral("prog"), QStringLiteral("-platform"), QStringLiteral("x")}),
        Outcome::Run);

    // The version comes from the build configuration. The check after it is needed because an
    // empty version would satisfy this comparison too.
    EXPECT_EQ(line.versionText(), QStringLiteral("prog ") + QLatin1String(build::kVersion) + '\n');
    EXPECT_FALSE(QLatin1String(build::kVersion).isEmpty());
}

}  // namespace
}  // namespace zarvo::test
