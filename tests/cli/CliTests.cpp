/*
 * Runs the zarvo-cli program as a child process and checks its exit status, its printed lines and
 * the files and simulated host state it leaves. Each test has a temporary folder with the program
 * folder, the profile and the host's state file. Runs within a test share state through these
 * alone, so their order is the scenario: a press is queued before a learn, rows are learned before
 * a set and typed before a download. Arguments pass through cli() and cliAt() into a CliRun.
 * Status 0 is success, 1 a refusal or failure, 2 a usage error and 3 an import stored in part.
 */
#include "BuildConfig.h"
#include "model/ConfigFileLock.h"
#include "model/TableCsv.h"
#include "model/TableFile.h"
#include "model/TableJson.h"
#include "support/Files.h"
#include "support/Mp3Bytes.h"
#include "support/ScratchMount.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

namespace {

// The result of one finished process. The status keeps -1 unless the process ended normally, so a
// crash cannot be taken for one of the exit statuses 0 to 3 that the tests expect.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
    // Empty lines are dropped, so an index into the result counts non-empty lines only: "a\n\nb\n"
    // gives two entries. Tests that care about exact line ends compare out itself.
    QStringList lines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

// Runs zarvo-cli as a user would, on a temporary program folder, profile and simulated host.
class CliTest : public ::testing::Test {
protected:
    // With simulated false no --simulated-host option is added, for commands that need no host and
    // for tests that name their own state file. An empty workDir means the temporary folder.
    CliRun cli(QStringList args, bool simulated = true, const QString& workDir = {}) {
        return cliAt(home(), std::move(args), simulated, workDir);
    }
    // The same with another program folder.
    CliRun cliAt(const QString& programFolder, QStringList args, bool simulated = true,
                 const QString& workDir = {}) {
        QProcess p;
        p.setWorkingDirectory(workDir.isEmpty() ? dir.path() : workDir);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("LANG"), lang);
        // LC_ALL and LC_MESSAGES take precedence over LANG. If they were left in from the
        // surrounding environment, the value of lang would not decide the language of the
        // messages.
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        p.setProcessEnvironment(env);
        // The --home given here comes before the caller's arguments, so a test can add a second
        // --home that overrides it, as GlobalOptionsMayFollowTheCommand does.
        QStringList all = {QStringLiteral("--home"), programFolder};
        if (simulated)
            all << QStringLiteral("--simulated-host=") + dir.filePath(QStringLiteral("host.json"));
        all << args;
        p.start(QStringLiteral(ZARVO_CLI_PATH), all);
        // An ASSERT macro returns without a value and cannot stand in a function that returns a
        // CliRun, so a run that does not end within a minute is recorded with EXPECT and the
        // function goes on.
        EXPECT_TRUE(p.waitForFinished(60000));
        CliRun r;
        // The exit code has a meaning only after a normal exit; a process ended by a signal is
        // mapped to -1.
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    QString home() const { return dir.filePath(QStringLiteral("home")); }
    // Writes a file below the temporary folder and gives back its path, ready to be used as an
    // argument. The name may contain folders, such as home/Database/MMZarvo.db.
    QString file(const QString& name, const QByteArray& bytes) {
        return zarvo::test::writeAll(dir.filePath(name), bytes);
    }
    // GoogleTest makes a new fixture for each test and the folder is removed with it, so no
    // program folder, profile or host state passes from one test to the next.
    QTemporaryDir dir;
    // This locale gives Chinese messages, which is why the expected lines outside the language
    // checks are Chinese. A test that assigns another value changes all of its later runs.
    QString lang = QStringLiteral("C.UTF-8");  // the locale of the runs
};

TEST_F(CliTest, TransactPrintsTheReportsAndTheOutcomeInOrder) {
    const CliRun r = cli({"--log", "transact", "01", "C5", "00", "39"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.lines();
    // The written report is 14 digits and 116 zeros, 130 digits or 65 bytes: a leading 00 and then
    // 64 bytes that start with 55 AA, followed by the payload 01 C5 00 39 and filled up with
    // zeros. The two bytes 55 AA also explain the longest payload of 62 bytes: 62 + 2 = 64.
    const qsizetype write =
        lines.indexOf(QStringLiteral("写:0055AA01C50039") + QString(116, QLatin1Char('0')));
    // indexOf gives -1 for a line that is not there. This check and the next one keep the indexes
    // write + 1 and write + 2 inside the list, where a wrong index would abort the whole test
    // program.
    ASSERT_GE(write, 0) << r.out.toStdString();
    ASSERT_GT(lines.size(), write + 2);
    EXPECT_TRUE(lines[write + 1].startsWith(QStringLiteral("读:0055AA02C504")))
        << r.out.toStdString();
    EXPECT_EQ(lines[write + 2], QStringLiteral("[发送成功] 数据发送成功！"));
}

// English for an English locale or when the profile chooses it; Chinese for every other one.
TEST_F(CliTest, TheMessagesFollowTheLocaleOrTheProfilesLanguage) {
    struct Case {
        const char* lang;
        const char* profile;  // the LANGUAGE setting, none when empty
        bool english;
    };
    // The table covers both directions of the override: a profile with en turns a Chinese locale
    // English, and one with zh_CN turns an English locale Chinese. The German locale stands for
    // the languages that have no messages of their own and get Chinese.
    const Case cases[] = {
        {"en_US.UTF-8", "", true}, {"en_GB.UTF-8", "", true},       {"C.UTF-8", "", false},
        {"C", "", false},          {"zh_CN.UTF-8", "", false},      {"de_DE.UTF-8", "", false},
        {"C.UTF-8", "en", true},   {"en_US.UTF-8", "zh_CN", false},
    };
    const QString profile = dir.filePath(QStringLiteral("config/Lumaro/Zarvo.ini"));
    for (const Case& c : cases) {
        // Each case starts without a profile. The file is written only for cases that have a
        // LANGUAGE value, so one left over from an earlier case would decide the language of a
        // later one.
        QFile::remove(profile);
        if (*c.profile != '\0')
            file(QStringLiteral("config/Lumaro/Zarvo.ini"),
                 QByteArray("[Zarvo]\nLANGUAGE=") + c.profile + "\n");
        lang = QString::fromLatin1(c.lang);
        const CliRun r = cli({"version"});
        EXPECT_EQ(r.status, 0) << c.lang << " " << r.err.toStdString();
        const QStringList expected =
            c.english
                ? QStringList{QStringLiteral("[Sent] Data sent!"), QStringLiteral("[Zarvo] V1.0")}
                : QStringList{QStringLiteral("[发送成功] 数据发送成功！"),
                              QStringLiteral("[Zarvo] V1.0")};
        EXPECT_EQ(r.lines(), expected) << c.lang << " " << c.profile;
        const CliRun missing = cli({"show", "nosuch"});
        // value(0) gives an empty string when nothing was printed, so a silent run fails this
        // comparison instead of going outside the list.
        EXPECT_EQ(missing.lines().value(0),
                  c.english ? QStringLiteral("[Zarvo] Configuration file nosuch does not exist.")
                            : QStringLiteral("[Zarvo] 配置文件 nosuch 不存在。"))
            << c.lang << " " << c.profile;
    }
}

// A usage error is its one line and a pointer to --help, in the run's language; the whole
// usage is printed only when asked for.
TEST_F(CliTest, AUsageErrorPrintsItsLineAndWhereTheHelpIs) {
    struct Case {
        QStringList args;
        QString line;  // after "zarvo-cli: "
    };
    // The payload limits are tried from just outside: 01C500 is 3 bytes, one below the least, and
    // 126 digits are 63 bytes, one above the most. The payloads with a foreign nine have eight
    // characters, which would be four bytes and a valid length, so they can be refused only for
    // the digit.
    const std::vector<Case> cases = {
        {{}, "no command given"},
        {{"no-such-command"}, "unknown command: no-such-command"},
        {{"transact", "0G", "C5", "00", "39"}, "not a hexadecimal digit: G"},
        {{"transact", "01C500"}, "a payload has 4 to 62 bytes, not 3"},
        {{"transact", QStringLiteral("01C5003\uFF19")},  // a full-width nine
         QStringLiteral("not a hexadecimal digit: \uFF19")},
        {{"transact", QStringLiteral("01C5003\u0669")},  // an Arabic-Indic nine
         QStringLiteral("not a hexadecimal digit: \u0669")},
        {{"transact", QString(63 * 2, QLatin1Char('1'))}, "a payload has 4 to 62 bytes, not 63"},
        {{"sim", "press", "12345"}, "sim press takes six hexadecimal digits"},
        {{"sim", "fault", "sideways"}, "unknown fault: sideways"},
        {{"set", "f"}, "set needs row numbers"},
        {{"params", "--voice", "2"}, "--voice is 0 (MP3语音播放) or 1 (叮咚声播放)"},
        {{"--bogus"}, "Unknown option 'bogus'."},
    };
    // Only the pointer to the help changes with the language. The first line is compared with the
    // same text under both locales.
    for (const auto& [language, pointer] : {std::pair{"C.UTF-8", "详见 zarvo-cli --help"},
                                            std::pair{"en_US.UTF-8", "see zarvo-cli --help"}}) {
        lang = QString::fromLatin1(language);
        for (const Case& c : cases) {
            // The parentheses matter: language is a plain character pointer, and adding a single
            // character to it first would move the pointer instead of joining text.
            const std::string what = language + (' ' + c.args.join(' ').toStdString());
            const CliRun r = cli(c.args);
            EXPECT_EQ(r.status, 2) << what;
            // The whole of standard error is compared, so a usage text or any other extra line
            // after the pointer fails the case.
            EXPECT_EQ(r.err, QStringLiteral("zarvo-cli: ") + c.line + QLatin1Char('\n') +
                                 QString::fromUtf8(pointer) + QLatin1Char('\n'))
                << what << "\n"
                << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty()) << what << "\n" << r.out.toStdString();
        }
    }
}

// A digit of another script is no hexadecimal digit, though QChar::isDigit() takes it; the
// error names the digit, so the payload is refused for it and not for its length.
TEST_F(CliTest, ANonAsciiNineIsNoHexadecimalDigit) {
    const std::vector<std::pair<const char*, QChar>> nines = {
        {"full-width nine", QChar(0xFF19)},
        {"Arabic-Indic nine", QChar(0x0669)},
    };
    for (const auto& [what, nine] : nines) {
        // These two checks hold the premise of the test. If Qt did not take the character for a
        // nine, the refusal below would not show that the program is stricter than
        // QChar::isDigit().
        ASSERT_TRUE(nine.isDigit()) << what;
        ASSERT_EQ(nine.digitValue(), 9) << what;
        const CliRun r = cli({"transact", QStringLiteral("01C5003") + nine});
        EXPECT_EQ(r.status, 2) << what;
        // The seven digits before it make the nine the eighth character, so the payload would have
        // four whole bytes and pass the length rule.
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("zarvo-cli: not a hexadecimal digit: ") + nine))
            << what << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("usage:"))) << what;  // one line, no help
    }
}

// One row of the table in the next test. When printsUsage is set, out is not looked at. An empty
// errorLine means that standard error has to stay empty.
struct HelpCase {
    QStringList args;
    int status;
    bool printsUsage;   // the usage on standard output, and nothing else
    QString out;        // else the whole standard output
    QString errorLine;  // the first line on standard error; the pointer to --help follows it
};

TEST_F(CliTest, HelpVersionAndUnknownOptions) {
    // One run's usage is the reference for all the others, so its wording is fixed only by the
    // samples checked below and new options can be added without changing the cases.
    const QString usage = cli({"--help"}).out;
    ASSERT_TRUE(usage.startsWith(QStringLiteral("usage: zarvo-cli [options] COMMAND ...\n")))
        << usage.toStdString();
    for (const char* line : {"  --simulated-host[=STATE.json]  ", "  --yes ", "  -v, --version ",
                             "\ncommands:\n", "\n  devices ", "\n  learn NAME [--keys N] ",
                             "\n  delete NAME CODE | NAME --all ", "\n  serial-read [--device D] ",
                             "\n  sim [--device D] press CODE | ", "\n  version [--device D] "})
        EXPECT_TRUE(usage.contains(QString::fromUtf8(line))) << line << "\n" << usage.toStdString();

    const QString version =
        QStringLiteral("zarvo-cli ") + QLatin1String(zarvo::build::kVersion) + '\n';
    // The place of an argument decides its error: --bogus before the command is an unknown option,
    // after the command it is an unexpected argument. The known options --help, -v and --home are
    // recognised in both places, and asking for help or the version wins over running the command.
    const std::vector<HelpCase> cases = {
        {{"help"}, 0, true, {}, {}},
        {{"-h"}, 0, true, {}, {}},
        {{"learn", "f", "--help"}, 0, true, {}, {}},
        {{"--version"}, 0, false, version, {}},
        {{"files", "-v"}, 0, false, version, {}},
        {{"--bogus"}, 2, false, {}, "zarvo-cli: Unknown option 'bogus'."},
        {{"--bogus", "files"}, 2, false, {}, "zarvo-cli: Unknown option 'bogus'."},
        {{"--log=yes", "files"}, 2, false, {}, "zarvo-cli: Unexpected value after '--log'."},
        {{"files", "--home"}, 2, false, {}, "zarvo-cli: Missing value after '--home'."},
        {{"files", "--bogus"}, 2, false, {}, "zarvo-cli: unexpected argument: --bogus"},
    };
    for (const HelpCase& c : cases) {
        const std::string what = c.args.join(' ').toStdString();
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.status, c.status) << what << "\n" << r.err.toStdString();
        EXPECT_EQ(r.out, c.printsUsage ? usage : c.out) << what;
        if (c.errorLine.isEmpty()) {
            EXPECT_TRUE(r.err.isEmpty()) << what << "\n" << r.err.toStdString();
        } else {
            EXPECT_EQ(r.err, c.errorLine + QStringLiteral("\n详见 zarvo-cli --help\n")) << what;
        }
    }
}

// The two first runs put a file f into the usual program folder, so that an empty listing can only
// come from another folder.
TEST_F(CliTest, GlobalOptionsMayFollowTheCommand) {
    ASSERT_EQ(cli({"sim", "press", "0A3F71"}).status, 0);
    ASSERT_EQ(cli({"learn", "f", "--keys", "1"}).status, 0);
    // The later --home counts.
    const QString other = dir.filePath(QStringLiteral("other"));
    CliRun r = cli({"files", "--home", other});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.lines().isEmpty()) << r.out.toStdString();
    // Listing the files is enough to create the Database folder, so its presence shows that the
    // run really worked on the later --home.
    EXPECT_TRUE(QDir(other).exists(QStringLiteral("Database")));
    EXPECT_EQ(cli({"files"}).lines(), QStringList{QStringLiteral("f")});

    const QString state = dir.filePath(QStringLiteral("second.json"));
    // The simulated host's option after the command too (given once: a second one would be a
    // second host on the desk).
    ASSERT_EQ(cli({"sim", "channel", "1", "2", "3", "--simulated-host=" + state}, false).status, 0);
    // The channel is set in one process and read back in another from second.json. The last check
    // reads the usual host.json, which must not have it; otherwise the option after the command
    // would have been ignored.
    const QString channel = QStringLiteral("channel: frequency 1 x 100 Hz");
    EXPECT_TRUE(cli({"sim", "show", "--simulated-host=" + state}, false).out.contains(channel));
    EXPECT_FALSE(cli({"sim", "show"}).out.contains(channel));
}

TEST_F(CliTest, AStateFileThatCannotBeReadOrWrittenFailsTheRun) {
    // The text stops in the middle of an object, so it is a file that exists and can be opened but
    // does not parse as JSON.
    const QString broken = file(QStringLiteral("broken.json"), "{ \"serial\": ");
    CliRun r = cli({"version", "--simulated-host=" + broken}, false);
    // A failure of the run in one line naming the file, not a usage error.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("zarvo-cli: cannot read ") + broken + ": "))
        << r.err.toStdString();
    // One line end means one line. A usage error would have a second line that points to the help.
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    // The state file must keep its bytes. A run that could not read it and then saved a fresh
    // state at its end would destroy what the user had there.
    QFile kept(broken);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("{ \"serial\": "));

    // The command itself succeeds; the state it leaves cannot be kept.
    const QString unwritable = file(QStringLiteral("plain"), "x") + QStringLiteral("/host.json");
    r = cli({"version", "--simulated-host=" + unwritable}, false);
    // The version is printed before the state is saved at the end, so the run has its normal
    // output and still exits 1. The path lies below a regular file, where nothing can be created
    // even by root.
    EXPECT_TRUE(r.lines().contains(QStringLiteral("[Zarvo] V1.0"))) << r.out.toStdString();
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("zarvo-cli: cannot write ") + unwritable + ": "))
        << r.err.toStdString();
}

// The list of spellings is checked line by line against the help and then reused as input, so the
// help and the command cannot drift apart. In a spelling, [=N] marks a number that may be left out
// and =N one that is needed.
TEST_F(CliTest, SimHelpListsEveryFaultKindOnALineOfItsOwn) {
    const QStringList kinds = {"none",
                               "silent",
                               "bad-checksum[=N]",
                               "wrong-report-id[=N]",
                               "wrong-direction[=N]",
                               "bad-length[=N]",
                               "other-first[=N]",
                               "unplug-after=N",
                               "slow-write",
                               "wrong-ack",
                               "open-refused",
                               "oversize-reports",
                               "extra-devices=N",
                               "same-vendor-device",
                               "host-position=N",
                               "unplug",
                               "plug"};
    for (const QStringList& args :
         {QStringList{"sim", "fault", "help"}, QStringList{"sim", "help"}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const CliRun r = cli(args);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QStringList lines = r.lines();
        // One line more than there are kinds, because a heading comes first; kind i is therefore
        // on line i + 1.
        ASSERT_EQ(lines.size(), kinds.size() + 1) << r.out.toStdString();
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            // The blank after the spelling is part of the check: without it, the kind unplug would
            // also match a line that starts with unplug-after=N.
            EXPECT_TRUE(lines[i + 1].startsWith(QStringLiteral("  ") + kinds[i] + QLatin1Char(' ')))
                << lines[i + 1].toStdString();
        }
    }
    // The effects are said in the program's language; the spellings are the command's own.
    for (const auto& [locale, heading, plug] :
         {std::tuple{"C.UTF-8", "故障种类（sim fault KIND[=N]）：",
                     "  plug                 把主机插回"},
          std::tuple{"en_US.UTF-8", "fault kinds (sim fault KIND[=N]):",
                     "  plug                 put the host back in"}}) {
        lang = QString::fromLatin1(locale);
        const QStringList lines = cli({"sim", "help"}).lines();
        EXPECT_EQ(lines.value(0), QString::fromUtf8(heading)) << locale;
        EXPECT_EQ(lines.value(lines.size() - 1), QString::fromUtf8(plug)) << locale;
    }
    lang = QStringLiteral("C.UTF-8");
    // Each listed kind is one that `sim fault` arms.
    for (QString example : kinds) {
        // The order of the two replacements matters. The text =N also occurs inside [=N], so
        // replacing it first would leave bad-checksum[=1]. This way bad-checksum[=N] becomes
        // bad-checksum, and unplug-after=N becomes unplug-after=1.
        example.replace(QStringLiteral("[=N]"), QString())
            .replace(QStringLiteral("=N"), QStringLiteral("=1"));
        EXPECT_EQ(cli({"sim", "fault", example}).status, 0) << example.toStdString();
    }
}

TEST_F(CliTest, DevicesFindsTheSimulatedHost) {
    const CliRun r = cli({"devices"});
    EXPECT_EQ(r.status, 0);
    // contains() compares whole lines, so each of the two identifiers has to stand on a line of
    // its own. The same vendor identifier appears in the JSON output as 0483, without the prefix.
    EXPECT_TRUE(r.lines().contains(QStringLiteral("0X0483")));
    EXPECT_TRUE(r.lines().contains(QStringLiteral("0X1234")));
}

TEST_F(CliTest, LearnSetShowDeleteThroughSeparateRuns) {
    // A press is six hexadecimal digits, five of the caller's code and one of the key: 0A3F71 is
    // caller 0A3F7 and key 1. It waits in the host's state file until a learn in a later process
    // takes it.
    ASSERT_EQ(cli({"sim", "press", "0A3F71"}).status, 0);
    CliRun r = cli({"learn", "大厅", "--keys", "5"});
    ASSERT_EQ(r.status, 0) << r.out.toStdString();
    r = cli({"show", "大厅"});
    ASSERT_EQ(r.lines().size(), 5);
    // A row is printed as cells divided by tabs: row number, code, key, type, display text,
    // display mode, voice folder and voice file name. One press with --keys 5 made rows for the
    // keys 1 to 5, so the third row has key 3.
    EXPECT_EQ(r.lines()[2].split('\t').mid(0, 3), (QStringList{"3", "0A3F7", "3"}));

    const QString voice =
        file(QStringLiteral("v.mp3"), zarvo::test::mp3WithTail(QByteArray(145, 'x')));
    // A voice is given as SLOT=PATH, with the slot called by its name in the program; 语音1 is the
    // first voice slot, and 提示音, used further down, is the notice.
    r = cli({"set", "大厅", "1", "--type", "呼叫", "--name", "A", "--display", "闪烁", "--voice",
             QStringLiteral("语音1=") + voice});
    ASSERT_EQ(r.status, 0) << r.out.toStdString();
    r = cli({"show", "大厅"});
    // The text A is stored in lower case and aligned to the right in four places, which gives
    // three blanks and an a. The voice file is numbered from 0, so row 1 gets 000.mp3.
    EXPECT_EQ(r.lines()[0].split('\t').mid(3, 5),
              (QStringList{"呼叫", "   a", "闪烁", "VAVOR_00", "000.mp3"}));
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("home/大厅/VAVOR_00/000.mp3"))).size(), 145);

    // The display-text rule holds on the command line too.
    r = cli({"set", "大厅", "2", "--name", "ABCDE"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("[显示内容] 最多可以输入四个字符")));

    EXPECT_EQ(cli({"files"}).lines(), QStringList{QStringLiteral("大厅")});
    r = cli({"delete", "大厅", "0A3F7"});
    EXPECT_EQ(r.status, 1);  // no --yes: the confirmation is cancelled
    // All five rows must still be there, since a delete without an answer to its question changes
    // nothing.
    EXPECT_EQ(cli({"show", "大厅"}).lines().size(), 5);
    r = cli({"delete", "大厅", "0A3F7", "--yes"});
    EXPECT_EQ(r.status, 0);
    // With --yes the question is still printed, so the output records what was agreed to.
    EXPECT_TRUE(r.out.contains(QStringLiteral("[提示] 确定要删除特征码为 0A3F7 的这组呼叫器?")));
    // The file's last rows are gone, and with them the file.
    EXPECT_EQ(cli({"show", "大厅"}).lines(), QStringList{"[Zarvo] 配置文件 大厅 不存在。"});
}

// The host pulled out after the first of two frames: after Transact's message the run says
// that the host's table may be incomplete, as the window does.
TEST_F(CliTest, AnInterruptedDownloadSaysTheHostsTableMayBeIncomplete) {
    // The backup made before a download would also talk to the host, and the fault set below could
    // then strike during the backup instead of after the first frame of the table. Turning the
    // backup off keeps the count of reports tied to the download.
    file(QStringLiteral("config/Lumaro/Zarvo.ini"), QByteArray("[Zarvo]\nBACKUPHOST=0\n"));
    cli({"sim", "press", "A1B2C1"});
    ASSERT_EQ(cli({"learn", "f", "--keys", "1"}).status, 0);
    ASSERT_EQ(cli({"set", "f", "1", "--type", "呼叫", "--name", "ABCD"}).status, 0);
    // The fault is stored in the host's state file and takes effect in the next process, the
    // download.
    ASSERT_EQ(cli({"sim", "fault", "unplug-after=1"}).status, 0);
    const CliRun r = cli({"download", "f"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.lines(), (QStringList{"[失败1] 设备未连接，请连接设备！",
                                      "[Zarvo] 主机中的对应关系表可能不完整，请重新下载！"}))
        << r.out.toStdString();
}

TEST_F(CliTest, DownloadThenUploadRoundTripsTheTable) {
    cli({"sim", "press", "A1B2C1"});
    ASSERT_EQ(cli({"learn", "f", "--keys", "1"}).status, 0);
    ASSERT_EQ(cli({"set", "f", "1", "--type", "呼叫", "--name", "ABCD"}).status, 0);
    CliRun r = cli({"download", "f"});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_TRUE(r.lines().contains(QStringLiteral("[Zarvo] 成功下发数据！")));
    // Output that is not a terminal gets the messages alone, no progress line.
    EXPECT_EQ(r.out, QStringLiteral("[Zarvo] 成功下发数据！\n"));
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // Asked for, the progress goes to standard error; the output still holds the messages.
    r = cli({"--progress", "download", "f"});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("[Zarvo] 成功下发数据！\n"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("下载备份数据 100%")) &&
                r.err.endsWith(QStringLiteral("预计剩余 0 秒\n")))
        << r.err.toStdString();
    r = cli({"sim", "show"});
    EXPECT_TRUE(r.out.contains(QStringLiteral("A1B2C1 呼叫"))) << r.out.toStdString();
    // The host now plays the voices of f, whichever process presses its callers next.
    EXPECT_TRUE(
        r.lines().contains(QStringLiteral("voice folder: ") + home() + QStringLiteral("/f/")))
        << r.out.toStdString();

    r = cli({"upload", "备份"});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_TRUE(r.lines().contains(QStringLiteral("[Zarvo] 数据接收成功！")));
    r = cli({"show", "备份"});
    ASSERT_EQ(r.lines().size(), 1);
    // The text ABCD comes back as abcd, and the display mode as 静止 although the set did not name
    // one.
    EXPECT_EQ(r.lines()[0].split('\t').mid(1, 5),
              (QStringList{"A1B2C", "1", "呼叫", "abcd", "静止"}));

    // The file made by the first upload takes the name, so the same command is refused now instead
    // of replacing its rows.
    r = cli({"upload", "备份"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("所起的文件名已存在，请重新设置！")));
}

TEST_F(CliTest, ParametersAreCheckedWithTheDialogsRules) {
    CliRun r = cli({"params"}, false);
    // No profile exists yet in this test's folder, so these five values are the program's
    // defaults. The runs here get no simulated host: parameters are read and stored in the profile
    // alone.
    EXPECT_EQ(r.lines(), (QStringList{"SOUND\t9", "PAUSE\t30", "TIME\t60", "NUM\t8", "VOICE\t0"}));
    r = cli({"params", "--sound", "10"}, false);
    EXPECT_EQ(r.status, 1);
    // This message and the next one are English although the run's language is Chinese, so they
    // are compared as they stand.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Please enter an integer between 0 and 9.")));
    r = cli({"params", "--num", "abc"}, false);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Please enter an integer.")));
    r = cli({"params", "--time", "1200", "--voice", "1"}, false);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.lines().contains(QStringLiteral("TIME\t1200")));
    EXPECT_TRUE(r.lines().contains(QStringLiteral("VOICE\t1")));
}

// learn, set and upload on a program folder that takes no write: each names the cause, keeps
// nothing and exits 1.
TEST_F(CliTest, DatabaseWritesThatFailAreReported) {
    cli({"sim", "press", "0A3F71"});
    ASSERT_EQ(cli({"learn", "f", "--keys", "2"}).status, 0);
    ASSERT_EQ(cli({"set", "f", "1", "--type", "呼叫", "--name", "AB"}).status, 0);
    // The upload further down needs a record on the host. On an empty host it would be refused for
    // that reason, and the failing write would not be reached.
    ASSERT_EQ(cli({"download", "f"}).status, 0);  // the host now holds one record
    const QStringList rows = cli({"show", "f"}).lines();
    ASSERT_EQ(rows.size(), 2);

    // The view shows the program folder under another path as a read-only file system, which
    // refuses writes from root too, as permission bits would not. Everything that has to be stored
    // was stored before this point. Where the mount cannot be made, the test is skipped.
    zarvo::test::ScratchMount view(home());
    if (!view.mounted()) GTEST_SKIP() << view.skipReason().toStdString();
    const QString failure =
        QStringLiteral("[Zarvo] 数据库写入失败（文件系统为只读），没有保存任何更改！");
    // A command that edits a file takes its lock first: no lock file, no edit, with the cause.
    auto lockRefused = [](const CliRun& r, const QString& cause) {
        for (const QString& line : r.lines()) {
            if (line.startsWith(QStringLiteral("[Zarvo] 无法创建文件锁 ")) &&
                line.endsWith(QStringLiteral("：") + cause))
                return true;
        }
        return false;
    };
    const std::vector<QStringList> commands = {
        {"learn", "f", "--keys", "1"},
        {"set", "f", "2", "--type", "取消自身"},
        {"delete", "f", "0A3F7", "--yes"},
        {"upload", "备份"},
    };
    // The press can still be queued because host.json lies beside the program folder and not
    // inside the read-only view. It gives the learn below something to take, so that the learn
    // gets as far as its write.
    cli({"sim", "press", "0A3F7C"});
    for (const QStringList& args : commands) {
        const CliRun r = cliAt(view.path(), args);
        EXPECT_EQ(r.status, 1) << args.join(' ').toStdString() << "\n" << r.out.toStdString();
        // Either message is right: a command may fail when it makes its lock file or later when it
        // writes to the database. Both have to name the read-only file system as the cause.
        EXPECT_TRUE(r.lines().contains(failure) || lockRefused(r, QStringLiteral("文件系统为只读")))
            << r.out.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("数据接收成功"))) << r.out.toStdString();
    }
    // Reading works on the read-only view and shows the rows from before, so none of the four
    // commands left a part of its change.
    EXPECT_EQ(cliAt(view.path(), {"show", "f"}).lines(), rows);
    EXPECT_EQ(cliAt(view.path(), {"files"}).lines(), QStringList{"f"});
}

TEST_F(CliTest, AFullDiskIsNamedAndTheUploadKeepsNothing) {
    // A file system of 4 MiB of its own can be filled without touching the disk that holds the
    // other files of the test. The host's state file stays outside it and can still be written.
    zarvo::test::ScratchMount disk(4 * 1024 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.skipReason().toStdString();
    ASSERT_EQ(cliAt(disk.path(), {"files"}).status, 0);  // the database is made
    cli({"sim", "press", "0A3F71"});
    ASSERT_EQ(cliAt(disk.path(), {"learn", "f", "--keys", "1"}).status, 0);
    ASSERT_EQ(cliAt(disk.path(), {"set", "f", "1", "--type", "呼叫", "--name", "A"}).status, 0);
    ASSERT_EQ(cliAt(disk.path(), {"download", "f"}).status, 0);
    // The disk is filled only after the database, the row and the host's record exist, since all
    // of these steps need room.
    disk.fill();

    const QString failure =
        QStringLiteral("[Zarvo] 数据库写入失败（磁盘已满），没有保存任何更改！");
    // The lock file comes first where the disk has no room for it: no lock file, no edit.
    auto refused = [&](const CliRun& run) {
        if (run.lines().contains(failure)) return true;
        for (const QString& line : run.lines()) {
            if (line.startsWith(QStringLiteral("[Zarvo] 无法创建文件锁 ")) &&
                line.endsWith(QStringLiteral("：磁盘已满")))
                return true;
        }
        return false;
    };
    CliRun r = cliAt(disk.path(), {"upload", "备份"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(refused(r)) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("数据接收成功"))) << r.out.toStdString();
    cli({"sim", "press", "0A3F72"});
    r = cliAt(disk.path(), {"learn", "f", "--keys", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(refused(r)) << r.out.toStdString();

    // Room is made again before looking, so that the listing shows what the failed commands left
    // and is not itself stopped by the full disk: no file from the upload, and the one row of f.
    disk.unfill();
    EXPECT_EQ(cliAt(disk.path(), {"files"}).lines(), QStringList{"f"});
    EXPECT_EQ(cliAt(disk.path(), {"show", "f"}).lines().size(), 1);
}

// An unreadable slot file is a warning and the row is stored (exit 0); a voice file that cannot
// be written stores nothing (exit 1).
TEST_F(CliTest, VoiceBuildsExitAsTheRowWasStoredOrNot) {
    cli({"sim", "press", "0A3F71"});
    ASSERT_EQ(cli({"learn", "f", "--keys", "2"}).status, 0);
    const QString voice =
        file(QStringLiteral("v.mp3"), zarvo::test::mp3WithTail(QByteArray(145, 'x')));
    const QString gone = dir.filePath(QStringLiteral("gone.mp3"));

    // Two slots are given, one with a file that does not exist and one that can be read. The voice
    // file is built from the second alone, and the first is named in a warning.
    CliRun r = cli({"set", "f", "1", "--type", "呼叫", "--voice", "提示音=" + gone, "--voice",
                    "语音1=" + voice});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_TRUE(
        r.lines().contains(QStringLiteral("[警告] 语音文件") + gone +
                           QStringLiteral("不存在或者路径不正确或者正在其他播放器中播放！")))
        << r.out.toStdString();
    // The text and display mode are empty because the command did not give them; the type, folder
    // and file name show that the row was stored despite the warning.
    EXPECT_EQ(cli({"show", "f"}).lines()[0].split('\t').mid(3, 5),
              (QStringList{"呼叫", "", "", "VAVOR_00", "000.mp3"}));

    const QString target = home() + QStringLiteral("/f/VAVOR_00/001.mp3");
    // Row 2 would get the voice file 001.mp3. A folder of that name makes the write fail, and for
    // root as well.
    ASSERT_TRUE(QDir().mkpath(target));
    r = cli({"set", "f", "2", "--type", "呼叫", "--voice", "语音1=" + voice});
    EXPECT_EQ(r.status, 1) << r.out.toStdString();
    EXPECT_TRUE(r.lines().contains(QStringLiteral("[警告] 语音文件写入失败：") + target +
                                   QStringLiteral("（该位置是一个文件夹）")))
        << r.out.toStdString();
    // Not even the type was stored: a voice file that cannot be written holds back the whole row.
    EXPECT_EQ(cli({"show", "f"}).lines()[1].split('\t').mid(3, 5),
              (QStringList{"", "", "", "", ""}));
}

// A text file named x.mp3 in a voice slot is refused, for one row as for many: exit 1, the
// slot and the file named, nothing stored. check warns about a call row whose voice file is
// missing or empty.
TEST_F(CliTest, ASlotFileThatIsNoMp3IsRefusedAndCheckFindsMissingVoiceFiles) {
    cli({"sim", "press", "0A3F71"});
    ASSERT_EQ(cli({"learn", "f", "--keys", "3"}).status, 0);
    const QString text = file(QStringLiteral("x.mp3"), QByteArray("no voice here\n").repeated(40));
    const QString refusal = QStringLiteral("语音1的文件") + text +
                            QStringLiteral("不是MP3文件（其中没有MPEG音频帧），未存储任何数据！");
    // One row goes through 设置对应关系, many through 设置所选行.
    for (const char* rows : {"1", "1-2"}) {
        // One row takes --name and several rows take --names; the other way round would be a usage
        // error and never reach the voice file. The comparison goes through std::string because
        // comparing two character pointers would compare addresses.
        const CliRun r = cli({"set", "f", rows, "--type", "呼叫",
                              rows == std::string("1") ? "--name" : "--names", "A01", "--voice",
                              QStringLiteral("语音1=") + text});
        EXPECT_EQ(r.status, 1) << rows;
        EXPECT_TRUE(r.out.contains(refusal)) << r.out.toStdString();
        EXPECT_EQ(cli({"show", "f"}).lines().value(0).split('\t').mid(3, 5),
                  (QStringList{"", "", "", "", ""}));
    }
    // The refusal comes before the voice folder is made, so no empty folder for f is left behind.
    EXPECT_FALSE(QDir(home() + QStringLiteral("/f")).exists());

    const QString voice =
        file(QStringLiteral("v.mp3"), zarvo::test::mp3WithTail(QByteArray(145, 'x')));
    ASSERT_EQ(cli({"set", "f", "1-2", "--type", "呼叫", "--names", "A01", "--voice",
                   QStringLiteral("语音1=") + voice})
                  .status,
              0);
    // The third row has no type and may cause a warning of its own, so the check looks only for
    // the words about voice files and not for an empty report.
    CliRun r = cli({"check", "f"});
    EXPECT_FALSE(r.out.contains(QStringLiteral("语音文件"))) << r.out.toStdString();
    const QString first = home() + QStringLiteral("/f/VAVOR_00/000.mp3");
    const QString second = home() + QStringLiteral("/f/VAVOR_00/001.mp3");
    // The two rows are damaged in different ways, one file removed and one cut to no bytes,
    // because check tells the two apart in its warnings.
    ASSERT_TRUE(QFile::remove(first));
    file(QStringLiteral("home/f/VAVOR_00/001.mp3"), QByteArray());
    r = cli({"check", "f"});
    EXPECT_TRUE(r.out.contains(QStringLiteral("第1行 特征码 0A3F71 警告：语音文件") + first +
                               QStringLiteral("不存在")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("第2行 特征码 0A3F72 警告：语音文件") + second +
                               QStringLiteral("为空")))
        << r.out.toStdString();
}

// What is not there gets one clear line and exit 1.
TEST_F(CliTest, EmptyOrMissingThingsSayWhyAndExitOne) {
    cli({"sim", "press", "0A3F71"});
    ASSERT_EQ(cli({"learn", "untyped", "--keys", "1"}).status, 0);
    ASSERT_EQ(cli({"init", "--yes"}).status, 0);  // the host holds no records

    struct Case {
        QStringList args;
        QString line;
    };
    const std::vector<Case> cases = {
        {{"show", "nope"}, "[Zarvo] 配置文件 nope 不存在。"},
        {{"download", "nope"}, "[Zarvo] 配置文件 nope 不存在。"},
        {{"init", "--open", "nope", "--yes"}, "[Zarvo] 配置文件 nope 不存在。"},
        {{"download", "untyped"},
         "[Zarvo] 配置文件 untyped 中没有设置了类型的行，没有可下发的数据。"},
        {{"upload", "备份"}, "[Zarvo] 主机中没有任何记录，未创建文件 备份！"},
        {{"upload", "备份"}, "[Zarvo] 主机中没有任何记录，未创建文件 备份！"},  // still free
    };
    for (const Case& c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.status, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.lines().contains(c.line)) << r.out.toStdString();
    }
    // None of the refused commands may leave a file behind, not even the upload, which was given a
    // new name.
    EXPECT_EQ(cli({"files"}).lines(), QStringList{"untyped"});

    // The host is unplugged last, because the uploads above have to reach it to learn that it
    // holds no records.
    ASSERT_EQ(cli({"sim", "fault", "unplug"}).status, 0);
    const CliRun r = cli({"devices"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.lines(), QStringList{"[失败1] 设备未连接，请连接设备！"});
}

// check lists every problem of a file without a host and exits 1 only for an error; diff shows
// what a download would change; a download backs the host up under backups/ first and sends
// nothing while an error remains.
TEST_F(CliTest, CheckDiffAndTheBackupBeforeADownload) {
    cli({"sim", "press", "0A3F71"});
    ASSERT_EQ(cli({"learn", "f", "--keys", "2"}).status, 0);
    ASSERT_EQ(
        cli({"set", "f", "1", "--type", "呼叫", "--name", "ABCD", "--display", "静止"}).status, 0);
    // Row 2 was learned but never given a type. Its warning is expected in the check, in the
    // download and again in the imported copy.
    const QString left = QStringLiteral("第2行 特征码 0A3F72 警告：没有设置类型，下发时不发送此行");
    // The check runs with no simulated host, and a file with warnings alone still exits 0.
    CliRun r = cli({"check", "f"}, false);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lines(), (QStringList{left, "错误 0 个，警告 1 个"}));

    r = cli({"diff", "f"});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_EQ(r.lines().value(0),
              QStringLiteral("新增 特征码 0A3F71：类型=呼叫，显示内容=abcd，显示方式=静止"));
    EXPECT_TRUE(r.lines().last().startsWith(QStringLiteral("新增 1 条，删除 0 条，修改 0 条")));

    r = cli({"download", "f"});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_EQ(r.lines(), (QStringList{"[检查对应关系表] 以下行不会下发到主机：", left,
                                      "[Zarvo] 成功下发数据！"}));
    const QDir backups(home() + QStringLiteral("/backups"));
    // The backup is made even though the host held no records at that moment.
    EXPECT_EQ(backups.entryList(QDir::Files).size(), 1);
    r = cli({"diff", "f"});
    EXPECT_EQ(r.lines(), QStringList{"与主机相同"});

    // A display text of two bytes, imported as the file holds it: an error.
    const QString csv = dir.filePath(QStringLiteral("f.csv"));
    ASSERT_EQ(cli({"export", "f", csv}, false).status, 0);
    QFile exported(csv);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    QByteArray bytes = exported.readAll();
    // replace() does nothing when its text is not found. This check makes sure that the edit below
    // really changes the display text and does not import the file as it was.
    ASSERT_TRUE(bytes.contains(",=\"abcd\","));
    bytes.replace(",=\"abcd\",", ",=\"ab\",");
    ASSERT_EQ(cli({"import", file("g.csv", bytes), "g"}, false).status, 0);
    const QString fault = QStringLiteral("第1行 特征码 0A3F71 错误：显示内容\"ab\"少于3个字节");
    r = cli({"check", "g"}, false);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.lines(), (QStringList{fault, left, "错误 1 个，警告 1 个"}));
    r = cli({"download", "g"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.lines(),
              (QStringList{"[检查对应关系表] 对应关系表中有错误，未下发任何数据：", fault}));
    // Still one backup: a download that is refused for an error stops before the host is read.
    EXPECT_EQ(backups.entryList(QDir::Files).size(), 1);

    // The next download's backup holds the host's record; restore makes a file of it.
    ASSERT_EQ(cli({"download", "f"}).status, 0);
    const QStringList listed = cli({"backups"}, false).lines();
    // Two downloads went through, so there are two backups. The list starts with the newest, which
    // is the one made when the host already held the record of f.
    ASSERT_EQ(listed.size(), 2);
    // Each backup with the serial of the host it came from.
    const QStringList newest = listed[0].split('\t');
    ASSERT_EQ(newest.size(), 2) << listed[0].toStdString();
    EXPECT_TRUE(newest[0].endsWith(QStringLiteral("-SIM00001.json"))) << listed[0].toStdString();
    EXPECT_EQ(newest[1], QStringLiteral("SIM00001"));
    r = cli({"restore", newest[0], "旧表"}, false);
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    const QStringList restored = cli({"show", "旧表"}, false).lines();
    // The backup was read from the host, and the row without a type was never sent there, so the
    // restored file has one row where f has two.
    ASSERT_EQ(restored.size(), 1);
    EXPECT_EQ(restored[0].split('\t').mid(1, 5),
              (QStringList{"0A3F7", "1", "呼叫", "abcd", "静止"}));
    EXPECT_EQ(cli({"restore", "nope.json", "x"}, false).status, 1);
}

TEST_F(CliTest, SaveNeedsNoDatabase) {
    file(QStringLiteral("home/set.txt"), QByteArray("abc"));
    // These bytes are no database, so any command that needs one has to fail. The listing below
    // proves that before the save is tried.
    file(QStringLiteral("home/Database/MMZarvo.db"), QByteArray(4096, 'x'));  // broken
    EXPECT_TRUE(cli({"files"}).lines().contains(
        QStringLiteral("[Zarvo] 无法找到mdb数据库文件，请确认后再进行操作！")));
    const QString path = dir.filePath(QStringLiteral("out.zvc"));
    const CliRun r = cli({"save", "f", path});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The saved file is one heading line followed by the bytes of set.txt from the program folder.
    // The name f comes from no stored file here.
    EXPECT_EQ(f.readAll(), QByteArray("pelorix\r\nabc"));
}

// The message says that the database cannot be used; the line after it says why.
TEST_F(CliTest, ADatabaseThatCannotBeOpenedIsToldWithItsCause) {
    const QString db = dir.filePath(QStringLiteral("home/Database/MMZarvo.db"));
    // Both cases use the same path, so each one is a function that runs just before its check.
    // Prepared in advance, the second would replace the first.
    const std::vector<std::pair<std::function<void()>, QString>> cases = {
        {[&] { file(QStringLiteral("home/Database/MMZarvo.db"), QByteArray(4096, 'x')); },
         QStringLiteral("is not a database")},
        {[&] {
             // mkfifo fails when the path exists, so the file of the case before is removed first.
             // The folder Database is already there because that case created it.
             QFile::remove(db);
             // The ASSERT returns from this small function only. The test goes on, and the failure
             // is recorded all the same.
             ASSERT_EQ(::mkfifo(QFile::encodeName(db).constData(), 0600), 0);
         },
         QStringLiteral("不是普通文件")},
    };
    for (const auto& [make, cause] : cases) {
        SCOPED_TRACE(cause.toStdString());
        make();
        const CliRun r = cli({"files"});
        EXPECT_EQ(r.status, 1);
        const QStringList lines = r.lines();
        const qsizetype at =
            lines.indexOf(QStringLiteral("[Zarvo] 无法找到mdb数据库文件，请确认后再进行操作！"));
        ASSERT_GE(at, 0) << r.out.toStdString();
        // The cause is read from the line after the message, so that line has to exist before it
        // is used as an index.
        ASSERT_LT(at + 1, lines.size());
        EXPECT_TRUE(lines[at + 1].startsWith(db)) << lines[at + 1].toStdString();
        EXPECT_TRUE(lines[at + 1].contains(cause)) << lines[at + 1].toStdString();
    }
}

// In a GB18030 locale the terminal sends a typed name in GB18030: zarvo-cli takes it as the
// name the user typed. The locale is generated for the test (localedef, into a folder of its
// own that LOCPATH names); without localedef or the locale's sources the test is skipped.
TEST_F(CliTest, ANameTypedInAGb18030LocaleIsReadAsTyped) {
    const QString locales = dir.filePath(QStringLiteral("locales"));
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty() || !QFileInfo::exists(QStringLiteral("/usr/share/i18n/locales/zh_CN")))
        GTEST_SKIP() << "localedef or the zh_CN locale source is missing";
    ASSERT_TRUE(QDir().mkpath(locales));
    QProcess make;
    make.start(localedef, {QStringLiteral("-i"), QStringLiteral("zh_CN"), QStringLiteral("-f"),
                           QStringLiteral("GB18030"), locales + QStringLiteral("/zh_CN.GB18030")});
    // Generating the locale may take long, so it gets five minutes. A system that cannot do it
    // skips the test, since that says nothing about zarvo-cli.
    if (!make.waitForFinished(300000) || make.exitCode() != 0)
        GTEST_SKIP() << "the GB18030 locale cannot be generated here: "
                     << make.readAllStandardError().toStdString();

    // The name's GB18030 bytes go through the shell: QProcess would pass them as UTF-8.
    QProcess p;
    // The process is set up here and not with cli(), which removes LC_ALL and takes its arguments
    // as QString. This test needs LC_ALL, because it overrides the other locale variables.
    p.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("LOCPATH"), locales);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("zh_CN.GB18030"));
    p.setProcessEnvironment(env);
    // The words after the script become $0 and $1, here the program and the program folder, which
    // avoids quoting their paths. printf turns the octal escapes into the bytes D2 BB C2 A5, which
    // are 一楼 in GB18030.
    p.start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("exec \"$0\" --home \"$1\" show \"$(printf '\\322\\273\\302\\245')\""),
             QStringLiteral(ZARVO_CLI_PATH), home()});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("配置文件 一楼 不存在。"))) << out.toStdString();
    // A replacement character would appear if the output were not valid UTF-8, for example if the
    // name were printed back in its GB18030 bytes.
    EXPECT_FALSE(out.contains(QChar::ReplacementCharacter)) << out.toStdString();
}

TEST_F(CliTest, AProfileThatCannotBeWrittenFailsTheCommand) {
    const QString profile = dir.filePath(QStringLiteral("config/Lumaro/Zarvo.ini"));
    ASSERT_TRUE(QDir().mkpath(profile));  // a folder where the file belongs
    const CliRun r = cli({"params", "--sound", "3"}, false);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.lines().contains(
        QStringLiteral("[Zarvo] 设置文件 %1 无法写入（该位置是一个文件夹），设置没有保存！")
            .arg(profile)))
        << r.out.toStdString();
    // The values are not printed after a failed write, so the output cannot suggest that the new
    // volume was stored.
    EXPECT_FALSE(r.out.contains(QStringLiteral("SOUND\t")));
}

TEST_F(CliTest, MaintenanceSerialAndSearchCommands) {
    CliRun r = cli({"version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.lines().contains(QStringLiteral("[Zarvo] V1.0")));

    // A new simulated host reads back 000000, as the test with two hosts shows; after one
    // serial-write the number is 000001.
    EXPECT_EQ(cli({"serial-write"}).status, 0);
    r = cli({"serial-read"});
    EXPECT_TRUE(r.lines().contains(QStringLiteral("[Zarvo] 000001"))) << r.out.toStdString();

    // The first number is a frequency in steps of 100 Hz: 4097500 x 100 Hz is 409.75 MHz, which
    // the search prints as 409.7500.
    ASSERT_EQ(cli({"sim", "channel", "4097500", "19", "14925"}).status, 0);
    r = cli({"search", "--code", "5B"});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_TRUE(r.lines().contains(QStringLiteral("PINLV\t409.7500")));
    EXPECT_TRUE(r.lines().contains(QStringLiteral("CDC2\tD023I")));
    // search-result is a process of its own, so the values found by the search have to outlast the
    // run that found them.
    EXPECT_TRUE(cli({"search-result"}).lines().contains(QStringLiteral("CTC1\t67.0")));

    QByteArray firmware(1 << 20, '\0');
    // The second term changes every 512 bytes, while i * 7 alone repeats every 256. Byte 0 is 0
    // and byte 512 is 1, so neighbouring blocks differ, and a block that was lost, sent twice or
    // swapped with its neighbour changes the hash.
    for (int i = 0; i < firmware.size(); ++i) firmware[i] = static_cast<char>(i * 7 + (i >> 9));
    const QString fw = file(QStringLiteral("fw.bin"), firmware);
    const QString sha =
        QString::fromLatin1(QCryptographicHash::hash(firmware, QCryptographicHash::Sha256).toHex());
    // One question, naming the file, its size and the time; only --yes goes on.
    const QStringList question = {"[升级程序] 确定要升级主机程序吗？", "文件：" + fw,
                                  "大小：1048576 字节", "传送约需 195 秒。"};
    // Without --yes, or with --no, the question is followed by why nothing was sent.
    for (const auto& [answer, why] : {std::pair{"", "未继续：此问题需要 --yes 才能继续。"},
                                      std::pair{"--no", "未继续：此问题已用 --no 拒绝。"}}) {
        QStringList args{"upgrade", fw};
        if (*answer) args << answer;
        r = cli(args);
        EXPECT_EQ(r.status, 1) << answer;
        EXPECT_EQ(r.lines(), question + QStringList{QString::fromUtf8(why)}) << answer;
        // The simulated host shows the hash of the program it received, so a missing hash means
        // that the file did not arrive. Letter case is ignored because the two sides may write the
        // digits differently.
        EXPECT_FALSE(cli({"sim", "show"}).out.contains(sha, Qt::CaseInsensitive));
    }
    r = cli({"upgrade", fw, "--yes"});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    // The question is printed with --yes too. Only the first four lines are compared, as the lines
    // after them report the transfer.
    EXPECT_EQ(r.lines().mid(0, 4), question);
    EXPECT_TRUE(cli({"sim", "show"}).out.contains(sha, Qt::CaseInsensitive));

    r = cli({"upgrade", dir.filePath(QStringLiteral("missing.bin")), "--yes"});
    EXPECT_EQ(r.status, 1);
}

// Two simulated hosts on the desk, each with its state file and serial.
class CliTwoHostsTest : public CliTest {
protected:
    // The order of the two state files gives the hosts their names: the first is SIM00001 at
    // emulated:zarvo-host, the second SIM00002 at emulated:zarvo-host-2. simulated is false so
    // that host.json does not become a third host.
    CliRun both(QStringList args) {
        return cli(QStringList{"--simulated-host=" + dir.filePath(QStringLiteral("a.json")),
                               "--simulated-host=" + dir.filePath(QStringLiteral("b.json"))} +
                       args,
                   false);
    }
    // The result has a meaning only for a run with --log, which prints each report sent as a line
    // starting with 写:. Without that option it is false whatever was sent.
    static bool wroteAnything(const CliRun& r) {
        const QStringList lines = r.lines();
        return std::any_of(lines.begin(), lines.end(),
                           [](const QString& l) { return l.startsWith(QStringLiteral("写:")); });
    }
    const QString hostA = QStringLiteral("序列号 SIM00001  节点 emulated:zarvo-host");
    const QString hostB = QStringLiteral("序列号 SIM00002  节点 emulated:zarvo-host-2");
};

TEST_F(CliTwoHostsTest, DevicesListsBothHostsAndOpensNeither) {
    CliRun r = both({"devices"});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_TRUE(r.lines().contains(hostA)) << r.out.toStdString();
    EXPECT_TRUE(r.lines().contains(hostB));

    r = both({"--json", "devices"});
    const QJsonObject doc = QJsonDocument::fromJson(r.out.toUtf8()).object();
    const QJsonArray hosts = doc.value("hosts").toArray();
    ASSERT_EQ(hosts.size(), 2) << r.out.toStdString();
    EXPECT_EQ(hosts[1].toObject().value("serial").toString(), "SIM00002");
    EXPECT_EQ(hosts[1].toObject().value("name").toString(), "SIM00002");
    EXPECT_EQ(hosts[1].toObject().value("node").toString(), "emulated:zarvo-host-2");
    // With two hosts and none of them named, the program opens neither and reports hostFound as
    // false, although both are listed. Naming one, as the run below does, opens that host and
    // turns hostFound true.
    EXPECT_FALSE(hosts[0].toObject().value("open").toBool());
    EXPECT_FALSE(hosts[1].toObject().value("open").toBool());
    EXPECT_FALSE(doc.value("hostFound").toBool());

    r = both({"--json", "devices", "--device", "SIM00002"});
    const QJsonObject named = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(named.value("hostFound").toBool());
    EXPECT_TRUE(named.value("hosts")[1].toObject().value("open").toBool());
}

TEST_F(CliTwoHostsTest, AHostCommandWithoutDeviceRefusesWithTheListAndSendsNothing) {
    // The list mixes commands that read with commands that change the host. The init has --yes, so
    // it cannot stop at its question and must be refused for the missing --device.
    for (const QStringList& command :
         {QStringList{"version"}, QStringList{"serial-write"}, QStringList{"transact", "01C50039"},
          QStringList{"search"}, QStringList{"init", "--yes"}}) {
        const CliRun r = both(QStringList{"--log"} + command);
        EXPECT_EQ(r.status, 1) << command.join(' ').toStdString();
        const QStringList lines = r.lines();
        EXPECT_TRUE(lines.contains(QStringLiteral("[Zarvo] 连接了 2 台主机，请指定其中一台：")))
            << r.out.toStdString();
        EXPECT_TRUE(lines.contains(hostA));
        EXPECT_TRUE(lines.contains(hostB));
        EXPECT_FALSE(wroteAnything(r)) << r.out.toStdString();
    }
    // A name that no host goes by is refused the same way.
    const CliRun r = both({"version", "--device", "SIM00009"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("[Zarvo] 没有找到主机 SIM00009。")))
        << r.out.toStdString();
    EXPECT_TRUE(r.lines().contains(hostB));
}

TEST_F(CliTwoHostsTest, TheNamedHostAloneIsTalkedTo) {
    // The press goes to the second host alone, and the two state files are then checked
    // separately: the serial-write may raise the number of SIM00002 and must leave SIM00001 at
    // 000000. A host is named by its serial or by its node.
    ASSERT_EQ(both({"sim", "--device", "SIM00002", "press", "A1B2C1"}).status, 0);
    EXPECT_EQ(both({"serial-write", "--device", "SIM00002"}).status, 0);
    CliRun r = both({"serial-read", "--device", "emulated:zarvo-host-2"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.lines().contains(QStringLiteral("[Zarvo] 000001"))) << r.out.toStdString();
    r = both({"serial-read", "--device", "SIM00001"});
    EXPECT_TRUE(r.lines().contains(QStringLiteral("[Zarvo] 000000"))) << r.out.toStdString();

    // The press waits on the second host only, and the learn from it takes it.
    r = both({"learn", "f", "--device", "SIM00002"});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    r = both({"--json", "sim", "--device", "SIM00002", "show"});
    EXPECT_TRUE(QJsonDocument::fromJson(r.out.toUtf8())
                    .object()
                    .value("state")
                    .toObject()
                    .value("pendingPresses")
                    .toArray()
                    .isEmpty())
        << r.out.toStdString();
    // Which host a sim command drives is asked as for the host commands.
    EXPECT_EQ(both({"sim", "show"}).status, 1);
}

TEST_F(CliTwoHostsTest, HostsWithEqualSerialsAreNamedByNodeOnly) {
    // From here on, SIM00001 fits both hosts. A command that names it has to be refused rather
    // than go to the first match, and the node is the one name that still tells them apart.
    ASSERT_EQ(both({"sim", "--device", "SIM00002", "usb-serial", "SIM00001"}).status, 0);
    CliRun r = both({"devices"});
    EXPECT_TRUE(r.lines().contains(QStringLiteral("序列号 SIM00001  节点 emulated:zarvo-host-2")))
        << r.out.toStdString();
    r = both({"version", "--device", "SIM00001"});
    EXPECT_EQ(r.status, 1) << r.out.toStdString();
    EXPECT_EQ(both({"version", "--device", "emulated:zarvo-host-2"}).status, 0);

    // Without a serial string at all, likewise.
    ASSERT_EQ(both({"sim", "--device", "emulated:zarvo-host-2", "usb-serial", ""}).status, 0);
    r = both({"--json", "devices"});
    const QJsonArray hosts =
        QJsonDocument::fromJson(r.out.toUtf8()).object().value("hosts").toArray();
    ASSERT_EQ(hosts.size(), 2);
    // The first host goes by its serial again now that no other host shares it, while the host
    // without a serial goes by its node.
    EXPECT_EQ(hosts[0].toObject().value("name").toString(), "SIM00001");
    EXPECT_EQ(hosts[1].toObject().value("name").toString(), "emulated:zarvo-host-2");
    EXPECT_EQ(hosts[1].toObject().value("serial").toString(), "");
    EXPECT_EQ(both({"version", "--device", "SIM00001"}).status, 0);
}

// Only regular files are read: a FIFO or a link to /dev/zero is refused at once, never a hang
// or a read until memory runs out.
TEST_F(CliTest, FilesThatAreNotRegularAreRefused) {
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.bin"));
    // A link is followed to what it points at, so it is the target's kind that counts and not the
    // link's.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    for (const QString& path : {fifo, zero}) {
        const CliRun r = cli({"upgrade", path, "--yes"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(
            r.lines(),
            QStringList{QStringLiteral("[Zarvo] 升级程序文件 %1 不是普通文件，未发送任何数据！")
                            .arg(path)});
    }
    ASSERT_TRUE(QDir().mkpath(home()));
    // The same rule for a file that the program picks itself: save reads set.txt from the program
    // folder, and here that name leads to the FIFO.
    ASSERT_TRUE(QFile::link(fifo, home() + QStringLiteral("/set.txt")));
    const CliRun r = cli({"save", "f", dir.filePath(QStringLiteral("out.zvc"))});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.lines(), QStringList{QStringLiteral("[无法保存] 文件 %1 不是普通文件，不能读取！")
                                         .arg(home() + QStringLiteral("/set.txt"))});
}

// A voice given by a relative path is stored as the absolute path of that file, so that a run
// from another folder still finds it.
TEST_F(CliTest, RelativeVoicePathsAreStoredAbsolute) {
    ASSERT_EQ(cli({"sim", "press", "0A3F71"}).status, 0);
    ASSERT_EQ(cli({"learn", "大厅", "--keys", "1"}).status, 0);
    file(QStringLiteral("music/rel.mp3"), zarvo::test::mp3WithTail(QByteArray(145, 'x')));
    CliRun r = cli({"set", "大厅", "1", "--type", "呼叫", "--voice", "语音1=rel.mp3"}, true,
                   dir.filePath(QStringLiteral("music")));
    ASSERT_EQ(r.status, 0) << r.out.toStdString();
    r = cli({"show", "大厅"});
    ASSERT_EQ(r.lines().size(), 1) << r.out.toStdString();  // the row, and nothing missing
    // The listing names a voice only when its file is missing. Removing the file is therefore the
    // way to see which path was stored, and this listing runs from another folder than the set
    // did.
    QFile::remove(dir.filePath(QStringLiteral("music/rel.mp3")));
    r = cli({"show", "大厅"});
    ASSERT_EQ(r.lines().size(), 2);
    EXPECT_TRUE(r.lines()[1].startsWith(dir.filePath(QStringLiteral("music/rel.mp3"))))
        << r.out.toStdString();
}

TEST_F(CliTest, InitWithAnOpenFileAsksTwiceAndDeletesOnYes) {
    cli({"sim", "press", "0A3F71"});
    cli({"learn", "f", "--keys", "3"});
    CliRun r = cli({"init", "--open", "f", "--no"});
    // The answer --no applies to the first question already, so the second one, about the file, is
    // not printed.
    EXPECT_EQ(r.status, 1);  // the first question cancelled: nothing sent
    EXPECT_EQ(r.lines(), (QStringList{"[警告] 确定要删除此主机中已设置好的对应表?",
                                      "未继续：此问题已用 --no 拒绝。"}));
    EXPECT_EQ(cli({"show", "f"}).lines().size(), 3);
    // One --yes answers both questions: the host's table is cleared and then the file f is
    // deleted.
    r = cli({"init", "--open", "f", "--yes"});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("[警告] 确定要删除此主机中已设置好的对应表?")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("[提示] 确定要删除当前打开的 f 文件吗?")));
    EXPECT_TRUE(r.lines().contains(QStringLiteral("[Zarvo] 成功初始化主机！")));
    EXPECT_EQ(cli({"show", "f"}).lines(), QStringList{"[Zarvo] 配置文件 f 不存在。"});
}

TEST_F(CliTest, InitWithoutAFileGoesOnOnlyWithYes) {
    cli({"sim", "press", "0A3F71"});
    ASSERT_EQ(cli({"learn", "f", "--keys", "1"}).status, 0);
    ASSERT_EQ(cli({"set", "f", "1", "--type", "呼叫"}).status, 0);
    ASSERT_EQ(cli({"download", "f"}).status, 0);
    const QString question = QStringLiteral("[警告] 确定要删除此主机中已设置好的对应表?");
    // Without --yes the question is followed by why nothing was sent.
    for (const auto& [answer, why] : {std::pair{"", "未继续：此问题需要 --yes 才能继续。"},
                                      std::pair{"--no", "未继续：此问题已用 --no 拒绝。"}}) {
        QStringList args{"init"};
        if (*answer) args << answer;
        const CliRun r = cli(args);
        EXPECT_EQ(r.status, 1) << answer;
        EXPECT_EQ(r.lines(), (QStringList{question, QString::fromUtf8(why)}))
            << r.out.toStdString();
        // The count of records on the host is the proof that nothing was sent, since the output
        // alone shows only that the question was refused.
        EXPECT_TRUE(cli({"sim", "show"}).out.contains(QStringLiteral("records: 1")));
    }
    const CliRun r = cli({"init", "--yes"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lines(),
              (QStringList{question, "[发送成功] 数据发送成功！", "[Zarvo] 成功初始化主机！"}));
    EXPECT_TRUE(cli({"sim", "show"}).out.contains(QStringLiteral("records: 0")));
}

TEST_F(CliTest, SaveWritesTheExport) {
    file(QStringLiteral("home/set.txt"), QByteArray("abc"));
    const QString path = dir.filePath(QStringLiteral("out.zvc"));
    const CliRun r = cli({"save", "f", path});
    EXPECT_EQ(r.status, 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("pelorix\r\nabc"));
    EXPECT_TRUE(r.lines().contains(QStringLiteral("[保存成功] 文件保存成功！")));
}

}  // namespace

namespace {

TEST_F(CliTest, AFileHeldOpenByAWindowIsNotChanged) {
    cli({"sim", "press", "0A3F71"});
    ASSERT_EQ(cli({"learn", "f", "--keys", "1"}).status, 0);
    // The lock is taken by the test program itself, which stands in for a window, so the command
    // meets a lock held by another living process. The folder is given with a slash at its end.
    zarvo::ConfigFileLock window(dir.filePath(QStringLiteral("home")) + QLatin1Char('/'));
    ASSERT_TRUE(window.acquire(QStringLiteral("f")));
    const CliRun r = cli({"delete", "f", "--all", "--yes"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.lines().contains(QStringLiteral("[错误] 此文件正在被编辑，不能再打开!")));
    // Showing a file works while another process holds its lock; only changing it is refused.
    EXPECT_EQ(cli({"show", "f"}).lines().size(), 1);
    window.release();
    // The same command succeeds once the lock is released, so the lock alone had stopped it.
    EXPECT_EQ(cli({"delete", "f", "--all", "--yes"}).status, 0);
}

}  // namespace

namespace {

TEST_F(CliTest, ContinuousLearnPrintsALinePerCallerUntilTheCount) {
    // Four presses from three callers wait in order, the first caller twice, to show how a
    // repeated caller is treated between two new ones.
    for (const char* code : {"0A3F71", "0A3F71", "0B0001", "0C0001"})
        ASSERT_EQ(cli({"sim", "press", code}).status, 0);
    // --count 2 counts registered callers and not presses. The second press of 0A3F7 is reported
    // but neither counted nor given a name, so 0B000 becomes A02 and the learn ends before it
    // takes 0C000.
    CliRun r = cli({"learn", "f", "--continuous", "--keys", "2", "--names", "A01", "--count", "2"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(),
              (QStringList{"呼叫器 0A3F7  已登记键值 1 2；名称 A01",
                           "呼叫器 0A3F7  键值 1 2：此呼叫器键值号已登记！",
                           "呼叫器 0B000  已登记键值 1 2；名称 A02", "共登记 2 个呼叫器"}));
    r = cli({"show", "f"});
    ASSERT_EQ(r.lines().size(), 4) << r.out.toStdString();
    // The first key of each caller becomes the call row with the name from the sequence; the
    // second key is stored without a type.
    EXPECT_EQ(r.lines()[0].split('\t').mid(1, 4), (QStringList{"0A3F7", "1", "呼叫", " a01"}));
    EXPECT_EQ(r.lines()[1].split('\t').mid(1, 3), (QStringList{"0A3F7", "2", ""}));
    EXPECT_EQ(r.lines()[2].split('\t').mid(1, 4), (QStringList{"0B000", "1", "呼叫", " a02"}));
    // 0C000 was not asked for: its press still waits.
    EXPECT_TRUE(
        cli({"sim", "show"}).lines().contains(QStringLiteral("pending key presses: 0C0001")));

    // A name the host cannot show fails the run before anything is learned.
    r = cli({"learn", "g", "--continuous", "--keys", "1", "--names", "ABCD1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("ABCD1"))) << r.err.toStdString();
    EXPECT_FALSE(cli({"files"}).lines().contains(QStringLiteral("g")));

    // --names and --count belong to --continuous, and a count of 0 is out of range. All three are
    // usage errors and not failures of a learn.
    for (const QStringList& args :
         {QStringList{"learn", "f", "--names", "A01"}, QStringList{"learn", "f", "--count", "3"},
          QStringList{"learn", "f", "--continuous", "--count", "0"}}) {
        r = cli(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.endsWith(QStringLiteral("\n详见 zarvo-cli --help\n")));
    }
}

TEST_F(CliTest, ContinuousLearnStopsOnCtrlC) {
    ASSERT_EQ(cli({"sim", "press", "0A3F71"}).status, 0);
    // The learn waits on the real clock; a host that waits briefly for each press lets the
    // stop come soon after Ctrl+C.
    {
        QFile state(dir.filePath(QStringLiteral("host.json")));
        ASSERT_TRUE(state.open(QIODevice::ReadOnly));
        QJsonObject o = QJsonDocument::fromJson(state.readAll()).object();
        state.close();
        // A new key would be added without complaint if the name here were wrong, and the test
        // would then wait for the usual time. This check ties the name to the one that the
        // simulated host wrote.
        ASSERT_TRUE(o.contains(QStringLiteral("learnWaitMs")));
        o[QStringLiteral("learnWaitMs")] = 200;
        ASSERT_TRUE(state.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_GT(state.write(QJsonDocument(o).toJson()), 0);
    }
    // cliAt() returns only after the process has ended, but this test has to send a signal while
    // the learn is running, so it starts the process itself.
    QProcess p;
    p.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZARVO_CLI_PATH),
            {"--home", home(), "--simulated-host=" + dir.filePath(QStringLiteral("host.json")),
             "learn", "f", "--continuous", "--keys", "1"});
    // It waits for presses until told to stop; the first caller's line comes at once.
    QString out;
    while (!out.contains('\n') && p.waitForReadyRead(30000)) out += QString::fromUtf8(p.readAll());
    // Exactly one line is expected before the signal. It also proves that the learn is under way
    // and has stored its first caller, so the signal does not hit a process that is still
    // starting.
    ASSERT_EQ(out, QStringLiteral("呼叫器 0A3F7  已登记键值 1\n"));
    ASSERT_EQ(::kill(static_cast<pid_t>(p.processId()), SIGINT), 0);
    ASSERT_TRUE(p.waitForFinished(30000));
    // A process that SIGINT had killed would count as crashed. A normal exit with status 0 means
    // that the program caught the signal and finished its work.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    out += QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(out.endsWith(QStringLiteral("共登记 1 个呼叫器\n"))) << out.toStdString();
    EXPECT_EQ(cli({"show", "f"}).lines().size(), 1);
}

}  // namespace
// An import that stored its rows but not every voice file is neither a success nor a refusal.
TEST_F(CliTest, AnImportThatStoredItsRowsButNotEveryVoiceExitsThree) {
    // The row is filled in by hand and encoded as CSV, which sets the folder and file name of its
    // voice without a learn and a set before it.
    zarvo::RelationRow call;
    call.code = QStringLiteral("0A3F7");
    call.key = QStringLiteral("1");
    call.type = QStringLiteral("呼叫");
    call.name = QStringLiteral(" a01");
    call.display = QStringLiteral("静止");
    call.folder = QStringLiteral("VAVOR_00");
    call.mp3Name = QStringLiteral("001.mp3");
    call.voices[0] = file(QStringLiteral("a.mp3"), zarvo::test::mp3WithTail(QByteArray(45, 'x')));
    const QString csv = file(QStringLiteral("t.csv"), zarvo::encodeTableCsv({call}));
    // A file stands where the voice folder goes: the rows are stored, the voice file is not.
    file(QStringLiteral("home/半/VAVOR_00"), "not a folder");

    CliRun r = cli({"import", csv, "半", "--build-voices"});
    EXPECT_EQ(r.status, 3) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("无法创建语音目录")));
    EXPECT_TRUE(r.out.endsWith(
        QStringLiteral("[Zarvo] 表格已导入，但有些语音文件或系统参数没有写入，原因见上。\n")))
        << r.out.toStdString();
    EXPECT_TRUE(cli({"files"}).lines().contains(QStringLiteral("半")));

    // The same table under a name with nothing in the way exits 0, so the status 3 above came from
    // the blocked folder and not from the table.
    r = cli({"import", csv, "全", "--build-voices"});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home() + QStringLiteral("/全/VAVOR_00/001.mp3")));
    EXPECT_EQ(cli({"import", csv, "全"}).status, 1);  // a refusal: the name is taken
}

TEST_F(CliTest, ExportImportRoundTripsAndFaultsAreListedOnePerLine) {
    // The caller's code 00123 has zeros in front, which a table that treated it as a number would
    // lose on the way out and back.
    cli({"sim", "press", "001231"});
    ASSERT_EQ(cli({"learn", "大厅", "--keys", "2"}).status, 0);
    // The apostrophe ends a string in SQL, so this text shows that names pass through the database
    // and both file formats unchanged.
    ASSERT_EQ(cli({"set", "大厅", "1", "--type", "呼叫", "--name", "8'1"}).status, 0);
    const QString shown = cli({"show", "大厅"}).out;

    for (const QString& ext : {QStringLiteral(".csv"), QStringLiteral(".json")}) {
        SCOPED_TRACE(ext.toStdString());
        const QString first = dir.filePath("first" + ext), second = dir.filePath("second" + ext);
        CliRun r = cli({"export", "大厅", first});
        ASSERT_EQ(r.status, 0) << r.out.toStdString();
        EXPECT_EQ(r.out, QStringLiteral("[Zarvo] 表格已导出到 %1\n").arg(first));
        // The name includes the file extension, so the two rounds create 副本.csv and 副本.json and do
        // not collide.
        r = cli({"import", first, "副本" + ext, "--with-parameters", "--build-voices"});
        ASSERT_EQ(r.status, 0) << r.out.toStdString();
        EXPECT_EQ(cli({"show", "副本" + ext}).out, shown);
        ASSERT_EQ(cli({"export", "副本" + ext, second}).status, 0);
        QFile a(first), b(second);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // Comparing the second export with the first byte by byte also covers what show does not
        // print, such as the voice paths and the parameters.
        EXPECT_EQ(a.readAll(), b.readAll());
    }

    // A spreadsheet's own format is neither written nor read.
    const QString xlsx = dir.filePath(QStringLiteral("t.xlsx"));
    CliRun r = cli({"export", "大厅", xlsx});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral(".csv（CSV）或.json（JSON）")))
        << r.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(xlsx));
    // The content is a valid CSV table and only the name is different, so the refusal below rests
    // on the file's extension.
    ASSERT_TRUE(QFile::copy(dir.filePath("first.csv"), xlsx));
    r = cli({"import", xlsx, "表"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral(".csv（CSV）和.json（JSON）")))
        << r.out.toStdString();

    // The name dialog's own refusal, and a file with two faults: nothing stored, exit 1.
    r = cli({"import", dir.filePath("first.csv"), "大厅"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("所起的文件名已存在，请重新设置！")));
    QFile f(dir.filePath("first.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    bytes.replace(",=\"00123\",=\"1\",", ",1.23E+2,1,")
        .replace(",=\"00123\",=\"2\",", ",=\"00123\",=\"X\",");
    r = cli({"import", file("bad.csv", bytes), "坏"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("第2行：特征码\"1.23E+2\"是科学计数法")))
        << r.out.toStdString();
    EXPECT_TRUE(
        r.out.contains(QStringLiteral("\n第3行：键值\"X\"应为1位十六进制数字（0到9或A到F）")));
    EXPECT_FALSE(cli({"files"}).lines().contains(QStringLiteral("坏")));
    EXPECT_EQ(cli({"import", "only-one"}).status, 2);
}

namespace {

// Ten rows of file "f": callers 0A3F7 and 0B2C4 with five keys each.
class CliSetRowsTest : public CliTest {
protected:
    // Each press is learned before the next is queued, so rows 1 to 5 belong to 0A3F7 and rows 6
    // to 10 to 0B2C4. A failed ASSERT in SetUp keeps the test body from running on an incomplete
    // file.
    void SetUp() override {
        for (const char* press : {"0A3F71", "0B2C41"}) {
            ASSERT_EQ(cli({"sim", "press", press}).status, 0);
            ASSERT_EQ(cli({"learn", "f", "--keys", "5"}).status, 0);
        }
        ASSERT_EQ(cli({"show", "f"}).lines().size(), 10);
    }
    // Column col (GridColumn, from 1) of every row.
    QStringList column(int col) {
        // Each call starts a new process and reads the stored file again, so the result is what is
        // on disk and not what a set claimed to do. A missing cell counts as empty.
        QStringList out;
        for (const QString& line : cli({"show", "f"}).lines())
            out << line.split('\t').value(col - 1);
        return out;
    }
};

TEST_F(CliSetRowsTest, RowsAndOptionsThatCannotGoTogetherAreUsageErrors) {
    // The first two cases use options for a single row on several rows, and the third gives both
    // kinds of name. The next five are row lists that are out of range, reversed or malformed. The
    // last is a type cut short, which must not be completed to 呼叫.
    const std::vector<QStringList> cases = {
        {"set", "f", "1-3", "--key", "2"},
        {"set", "f", "1,2", "--name", "A"},
        {"set", "f", "1", "--name", "A", "--names", "A01"},
        {"set", "f", "0"},
        {"set", "f", "3-1"},
        {"set", "f", "1-x"},
        {"set", "f", "1--2"},
        {"set", "f", "1,,2"},
        {"set", "f", "1-2", "--type", "呼"},
    };
    for (const QStringList& args : cases) {
        const CliRun r = cli(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.endsWith(QStringLiteral("\n详见 zarvo-cli --help\n")))
            << args.join(' ').toStdString();
    }
    // The list is well formed, so this is a failure with status 1 and not a usage error. Rows 9
    // and 10 exist, yet the whole command is refused: the first missing row is named and no type
    // is stored.
    const CliRun r = cli({"set", "f", "9-12", "--type", "呼叫"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, QStringLiteral("[Zarvo] 第 11 行不存在。\n"));
    EXPECT_EQ(column(4), QStringList(10, QString()));
}

// --key takes one hexadecimal digit in either case, stored upper case, as learning stores a
// single key; anything else is a usage error that changes nothing.
TEST_F(CliSetRowsTest, KeyIsOneHexadecimalDigitOfEitherCase) {
    for (const char* bad : {"G", "10", "", "x"}) {
        const CliRun r = cli({"set", "f", "1", "--key", bad, "--type", "呼叫"});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_TRUE(r.err.contains(QStringLiteral("--key must be one hexadecimal digit"))) << bad;
    }
    EXPECT_EQ(column(4), QStringList(10, QString()));
    const CliRun r = cli({"set", "f", "1", "--key", "c", "--type", "取消自身"});
    ASSERT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
    ASSERT_EQ(cli({"set", "f", "2", "--key", "0", "--type", "取消自身"}).status, 0);
    // The keys are counted over the whole column and not looked up by row number, so the check
    // does not depend on where the rows stand after their keys have changed.
    const QStringList keys = column(3);
    EXPECT_EQ(keys.count(QStringLiteral("C")), 1) << keys.join(' ').toStdString();
    EXPECT_EQ(keys.count(QStringLiteral("0")), 1) << keys.join(' ').toStdString();
    EXPECT_FALSE(keys.contains(QStringLiteral("c")));
    const CliRun check = cli({"check", "f"});
    EXPECT_FALSE(check.out.contains(QStringLiteral("键值"))) << check.out.toStdString();
}

// A field not given stays as it is, for one row as for many: a display mode set alone keeps
// the rows' voices.
TEST_F(CliSetRowsTest, FieldsNotGivenStayForOneRowAsForMany) {
    // The two pieces have different lengths, 8 and 4 frames, so that the size of the built voice
    // file shows whether both of them are in it.
    const QString voice = file(QStringLiteral("v.mp3"), zarvo::test::silentMp3Frames(8));
    const QString notice = file(QStringLiteral("n.mp3"), zarvo::test::silentMp3Frames(4));
    ASSERT_EQ(cli({"set", "f", "1-2", "--type", "呼叫", "--names", "A01", "--voice",
                   QStringLiteral("语音1=") + voice, "--voice", QStringLiteral("提示音=") + notice})
                  .status,
              0);
    const QStringList runs[] = {
        {"set", "f", "1", "--display", "闪烁"},
        {"set", "f", "2", "--name", "B02"},
        {"set", "f", "1-2", "--display", "静止"},
    };
    // The listing shows no voice slots, so the rows are exported and read back with readTableFile.
    // Every run writes over the same file.
    const QString exported = dir.filePath(QStringLiteral("out.csv"));
    for (const QStringList& args : runs) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun r = cli(args);
        ASSERT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
        ASSERT_EQ(cli({"export", "f", exported}).status, 0);
        const zarvo::TableFileContent content = zarvo::readTableFile(exported);
        ASSERT_TRUE(content.ok());
        for (int row = 0; row < 2; ++row) {
            SCOPED_TRACE(row + 1);
            const zarvo::RelationRow& stored = content.rows[static_cast<size_t>(row)];
            EXPECT_EQ(stored.voices[0], voice);
            EXPECT_EQ(stored.noticeVoice, notice);
            // The voice file name must not move on either: row 1 keeps 000.mp3 and row 2 keeps
            // 001.mp3 through all three runs.
            EXPECT_EQ(stored.mp3Name, QStringLiteral("00%1.mp3").arg(row));
        }
    }
    // Twelve frames of 104 bytes, 8 of the voice and 4 of the notice, less 255 bytes for each of
    // the two pieces: 1248 - 510 = 738. A file built without the notice would be smaller.
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("home/f/VAVOR_00/000.mp3"))).size(),
              104 * 12 - 2 * 255);
}

// Rows 1-3 and 5 become call rows named A01... in order, with voice files numbered by the
// single-set rule; row 4 and the second caller stay as they were.
TEST_F(CliSetRowsTest, ManyRowsTakeTheFieldsAndANameSequence) {
    const QString voice =
        file(QStringLiteral("v.mp3"), zarvo::test::mp3WithTail(QByteArray(145, 'x')));
    const CliRun r = cli({"set", "f", "1-3,5", "--type", "呼叫", "--names", "A01", "--display",
                          "闪烁", "--voice", QStringLiteral("语音1=") + voice});
    ASSERT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
    // A null string compares equal to an empty cell, so it stands for every field that must stay
    // unset.
    const QString none;
    EXPECT_EQ(column(4),
              (QStringList{"呼叫", "呼叫", "呼叫", none, "呼叫"} + QStringList(5, none)));
    // The name sequence moves on only for chosen rows, so row 5 gets a04. The number of the voice
    // file follows the row instead, so the same row gets 004.mp3 and 003.mp3 is left out.
    EXPECT_EQ(column(5),
              (QStringList{" a01", " a02", " a03", none, " a04"} + QStringList(5, none)));
    EXPECT_EQ(column(6),
              (QStringList{"闪烁", "闪烁", "闪烁", none, "闪烁"} + QStringList(5, none)));
    EXPECT_EQ(column(8), (QStringList{"000.mp3", "001.mp3", "002.mp3", none, "004.mp3"} +
                          QStringList(5, none)));
    for (const char* mp3 : {"000.mp3", "001.mp3", "002.mp3", "004.mp3"}) {
        EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("home/f/VAVOR_00/") + mp3)).size(), 145)
            << mp3;
    }
    // A single row without a sequence goes on through 设置对应关系 as before.
    ASSERT_EQ(cli({"set", "f", "4", "--type", "呼叫", "--name", "X"}).status, 0);
    EXPECT_EQ(column(5).value(3), QStringLiteral("   x"));
}

}  // namespace

namespace {

// Output of a poppler tool run on a PDF; empty when the tool is not installed.
QString popplerOutput(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    // waitForFinished also gives false when the tool could not be started, so a missing program, a
    // timeout and a failed run all end in the same empty text.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// 200 callers of two keys each, imported, then printed: every caller code and display text is
// in the PDF's text, and every font is embedded.
TEST_F(CliTest, TheSiteSheetOfTwoHundredCallersHoldsEveryCodeAndText) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty())
        GTEST_SKIP() << "pdftotext and pdffonts (poppler-utils) are not installed";
    std::vector<zarvo::RelationRow> rows;
    for (int i = 0; i < 200; ++i) {
        zarvo::RelationRow call;
        // The step of 37 keeps the 200 codes distinct, each with five digits: the first is A0000
        // and the last A0000 + 199 * 37, which is A1CC3.
        call.code = QString::number(0xA0000 + i * 37, 16).toUpper();
        call.key = QStringLiteral("1");
        call.type = QStringLiteral("呼叫");
        // Odd callers get a name with a Chinese character and even ones a name in Latin letters,
        // so the sheet needs glyphs for both. The Chinese names repeat after 100 callers, for
        // example 床01 for callers 1 and 101.
        call.name = i % 2 ? QStringLiteral("床%1").arg(i % 100, 2, 10, QLatin1Char('0'))
                          : QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
        call.display = QStringLiteral("闪烁");
        // The second key starts as a copy of the call row, so it has the same caller code, and
        // then loses the text and display mode, which only the call row has here.
        zarvo::RelationRow cancel = call;
        cancel.key = QStringLiteral("2");
        cancel.type = QStringLiteral("取消自身");
        cancel.name.clear();
        cancel.display.clear();
        rows.push_back(call);
        rows.push_back(cancel);
    }
    const QString csv = file(QStringLiteral("site.csv"), zarvo::encodeTableCsv(rows));
    CliRun r = cli({"import", csv, "病区"});
    ASSERT_EQ(r.status, 0) << r.out.toStdString();
    const QString pdf = dir.filePath(QStringLiteral("病区.pdf"));
    r = cli({"sheet", "病区", pdf});
    ASSERT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("[Zarvo] 对照表已保存到 %1\n").arg(pdf));

    const QString text = popplerOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // The tools are known to be installed at this point, so empty text means that the PDF could
    // not be read or holds no text.
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(QStringLiteral("呼叫器对照表：病区")));
    EXPECT_TRUE(text.contains(QStringLiteral("主机参数：音量 9")));
    EXPECT_TRUE(text.contains(QStringLiteral("第 1 页，共 ")));
    // The display texts as the store holds them (lower-cased), from the file's own rows.
    const QStringList shown = cli({"show", "病区"}).lines();
    ASSERT_EQ(shown.size(), 400);
    int texts = 0;
    for (const QString& line : shown) {
        const QStringList cells = line.split('\t');
        EXPECT_TRUE(text.contains(cells[1])) << cells[1].toStdString();
        // The stored text has blanks in front to fill four places, while the sheet prints it in
        // quotation marks without them.
        const QString display = cells[4].trimmed();
        if (display.isEmpty()) continue;
        ++texts;
        EXPECT_TRUE(text.contains(QStringLiteral("“%1”").arg(display))) << display.toStdString();
    }
    // Rows without a text are passed over above. This count makes sure that the 200 call rows were
    // not among them.
    EXPECT_EQ(texts, 200);

    // Below the two heading lines of pdffonts, one line per font, "yes" in its "emb" column.
    const QStringList fonts =
        popplerOutput(QStringLiteral("pdffonts"), {pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts) {
        const QStringList columns = font.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 5) << font.toStdString();
        // The columns are counted from the end because a font's type may contain blanks. The last
        // five fields are emb, sub, uni and the two numbers of the object ID, so emb is the fifth
        // from the end.
        EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << font.toStdString();
    }
    EXPECT_TRUE(fonts.join('\n').contains(QStringLiteral("WenQuanYi")))
        << fonts.join('\n').toStdString();
}

}  // namespace
TEST_F(CliTest, RenameCopyRemoveChangeRowsAndVoiceFolderTogether) {
    cli({"sim", "press", "001231"});
    ASSERT_EQ(cli({"learn", "大厅", "--keys", "2"}).status, 0);
    const QString shown = cli({"show", "大厅"}).out;
    // No voice was ever built for this file, so the folder is made by hand to give the rename and
    // the copy something to take along.
    ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("/大厅/VAVOR_00")));

    CliRun r = cli({"rename", "大厅", "前台"});
    ASSERT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_EQ(cli({"show", "前台"}).out, shown);
    EXPECT_TRUE(QFileInfo(home() + QStringLiteral("/前台/VAVOR_00")).isDir());
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/大厅")));

    // The copy goes back to the name that the rename has just freed, which also shows that nothing
    // of the old file still holds it.
    ASSERT_EQ(cli({"copy", "前台", "大厅"}).status, 0);
    EXPECT_EQ(cli({"show", "大厅"}).out, shown);
    EXPECT_TRUE(QFileInfo(home() + QStringLiteral("/大厅/VAVOR_00")).isDir());

    // A file a window holds open is refused; so is a name taken.
    {
        // The lock lives only inside this block, so the remove with --yes further down finds the
        // file free.
        zarvo::ConfigFileLock window(home() + QLatin1Char('/'));
        ASSERT_TRUE(window.acquire(QStringLiteral("大厅")));
        r = cli({"remove", "大厅", "--yes"});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.out.contains(QStringLiteral("此文件正在被编辑，不能再打开!")));
    }
    r = cli({"copy", "大厅", "前台"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("所起的文件名已存在，请重新设置！")));

    // Delete asks first: without --yes nothing goes.
    EXPECT_EQ(cli({"remove", "大厅"}).status, 1);
    // Two files are still listed, so the unanswered question left both of them in place.
    EXPECT_EQ(cli({"files"}).lines().size(), 2);
    ASSERT_EQ(cli({"remove", "大厅", "--yes"}).status, 0);
    EXPECT_EQ(cli({"files"}).lines(), QStringList{QStringLiteral("前台")});
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/大厅")));
    EXPECT_EQ(cli({"rename", "前台"}).status, 2);
}

TEST_F(CliTest, ExportAllImportAllRestoreEveryFileUnderFreeNames) {
    cli({"sim", "press", "001231"});
    ASSERT_EQ(cli({"learn", "大厅", "--keys", "2"}).status, 0);
    ASSERT_EQ(cli({"set", "大厅", "1", "--type", "呼叫", "--name", "8'1"}).status, 0);
    // The copy gives the export a second file with the same rows, so the document has to keep
    // files apart by name and not by content.
    ASSERT_EQ(cli({"copy", "大厅", "前台"}).status, 0);
    const QString shown = cli({"show", "大厅"}).out;
    const QString all = dir.filePath("all.json");

    CliRun r = cli({"export-all", all});
    ASSERT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("[Zarvo] 已备份 2 个配置文件。\n"));

    // Into an empty program folder under the same names, and back out to the same bytes.
    const QString other = dir.filePath(QStringLiteral("other"));
    r = cliAt(other, {"import-all", all});
    ASSERT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_EQ(cliAt(other, {"show", "前台"}).out, shown);
    ASSERT_EQ(cliAt(other, {"export-all", dir.filePath("again.json")}).status, 0);
    QFile a(all), b(dir.filePath("again.json"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // The second document comes from another program folder, so equal bytes mean that nothing in
    // it depends on the folder it was written from.
    EXPECT_EQ(a.readAll(), b.readAll());

    // Where the names are taken, the restore says which names it gave.
    r = cli({"import-all", all});
    ASSERT_EQ(r.status, 0);
    // Both names exist here already, so the restored files get (2) after their names and the files
    // that were there keep theirs.
    EXPECT_TRUE(r.out.contains(QStringLiteral("前台 → 前台(2)\n大厅 → 大厅(2)")))
        << r.out.toStdString();
    EXPECT_EQ(cli({"show", "大厅(2)"}).out, shown);

    // A damaged document: every fault, nothing stored, exit 1.
    r = cli({"import-all", file("bad.json", "{\"format\": \"zarvo-all\", \"version\": 1}")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("缺少files数组")));
    // Four files are the two originals and the two restored copies; the damaged document added
    // none.
    EXPECT_EQ(cli({"files"}).lines().size(), 4);
    EXPECT_EQ(cli({"export-all"}).status, 2);
}

// --json: one document that parses and holds what the text output holds, for each command that
// offers it; the others refuse it as a usage error.
TEST_F(CliTest, JsonOutputHoldsWhatTheTextOutputHolds) {
    cli({"sim", "press", "A1B2C1"});
    ASSERT_EQ(cli({"learn", "f", "--keys", "2"}).status, 0);
    ASSERT_EQ(cli({"set", "f", "1", "--type", "呼叫", "--name", "ABCD"}).status, 0);
    // Runs a command with --json and checks what each document must have: it parses, its
    // exitStatus is the status of the process and its command is the first argument, so callers
    // pass the command first. The default of -1 makes a missing exitStatus fail instead of passing
    // for 0.
    const auto json = [&](QStringList args, int* status = nullptr) {
        const CliRun r = cli(QStringList{"--json"} + args);
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
        EXPECT_EQ(doc.object().value("exitStatus").toInt(-1), r.status) << r.out.toStdString();
        EXPECT_EQ(doc.object().value("command").toString(), args.first());
        if (status) *status = r.status;
        return doc.object();
    };
    const auto strings = [](const QJsonValue& v) {
        QStringList out;
        for (const QJsonValue& s : v.toArray()) out << s.toString();
        return out;
    };

    EXPECT_EQ(strings(json({"files"}).value("files")), cli({"files"}).lines());

    const QJsonArray rows = json({"show", "f"}).value("rows").toArray();
    const QStringList shown = cli({"show", "f"}).lines();
    ASSERT_EQ(rows.size(), shown.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList cells = shown[i].split('\t');
        const QJsonObject row = rows[i].toObject();
        // The object's fields are compared with cells 1 to 4 of the text row: code, key, type and
        // display text. Cell 0 is the row number.
        EXPECT_EQ(QStringList({row.value("code").toString(), row.value("key").toString(),
                               row.value("type").toString(), row.value("name").toString()}),
                  cells.mid(1, 4));
    }

    int textStatus = -1, jsonStatus = -1;
    const CliRun checked = cli({"check", "f"});
    textStatus = checked.status;
    const QJsonObject check = json({"check", "f"}, &jsonStatus);
    EXPECT_EQ(jsonStatus, textStatus);
    const QJsonArray problems = check.value("problems").toArray();
    // The text output has one line more than there are problems, its last line with the counts of
    // errors and warnings.
    ASSERT_EQ(problems.size() + 1, checked.lines().size()) << checked.out.toStdString();
    for (qsizetype i = 0; i < problems.size(); ++i) {
        const QJsonObject p = problems[i].toObject();
        EXPECT_TRUE(checked.lines()[i].contains(p.value("code").toString()));
        EXPECT_TRUE(checked.lines()[i].endsWith(p.value("text").toString()));
    }

    // The JSON run stores the new volume, and the text run after it reads it back from the
    // profile, so the two outputs also agree across processes.
    const QJsonObject params = json({"params", "--sound", "5"}).value("parameters").toObject();
    for (const QString& line : cli({"params"}).lines()) {
        const QStringList pair = line.split('\t');
        EXPECT_EQ(QString::number(params.value(pair[0].toLower()).toInt(-1)), pair[1])
            << line.toStdString();
    }
    EXPECT_EQ(params.value("sound").toInt(), 5);

    EXPECT_EQ(json({"version"}).value("version").toString(), QStringLiteral("V1.0"));
    EXPECT_EQ(QStringLiteral("[Zarvo] ") + json({"serial-read"}).value("serial").toString(),
              cli({"serial-read"}).lines().last());
    const QJsonObject search = json({"search-result"}).value("searchResult").toObject();
    for (const QString& line : cli({"search-result"}).lines())
        EXPECT_EQ(search.value(line.section('\t', 0, 0)).toString(), line.section('\t', 1));

    const QJsonObject devices = json({"devices"});
    EXPECT_TRUE(devices.value("hostFound").toBool());
    ASSERT_EQ(devices.value("devices").toArray().size(), 1);
    EXPECT_TRUE(devices.value("devices")[0].toObject().value("host").toBool());
    EXPECT_EQ(devices.value("devices")[0].toObject().value("vendorId").toString(), "0483");

    // Nothing on the host yet: a download would add the typed row.
    const QJsonObject diff = json({"diff", "f"});
    // The default of true makes a document without this field fail the check, where a plain
    // toBool() would give false and pass.
    EXPECT_FALSE(diff.value("same").toBool(true));
    ASSERT_EQ(diff.value("added").toArray().size(), 1) << QJsonDocument(diff).toJson().data();
    EXPECT_EQ(diff.value("added")[0].toObject().value("name").toString(), "abcd");
    ASSERT_EQ(cli({"--yes", "download", "f"}).status, 0);
    EXPECT_TRUE(json({"diff", "f"}).value("same").toBool());
    QStringList backupLines;
    const QJsonObject backupDoc = json({"backups"});
    // The two arrays run in parallel: entry i of serials belongs to entry i of backups, and joined
    // by a tab they make up the text line.
    for (qsizetype i = 0; i < backupDoc.value("backups").toArray().size(); ++i)
        backupLines << backupDoc.value("backups")[i].toString() + '\t' +
                           backupDoc.value("serials")[i].toString();
    EXPECT_EQ(backupLines, cli({"backups"}).lines());
    EXPECT_FALSE(json({"sim", "show"}).value("state").toObject().isEmpty());

    // A failure: its message box, with its icon, and exit status 1.
    const QJsonObject missing = json({"check", "nothing"}, &jsonStatus);
    EXPECT_EQ(jsonStatus, 1);
    ASSERT_EQ(missing.value("messages").toArray().size(), 1);
    EXPECT_EQ(missing.value("messages")[0].toObject().value("icon").toString(), "error");
    // The field is absent and not an empty list, so a reader can tell a file without problems from
    // one that was never checked.
    EXPECT_TRUE(missing.value("problems").isUndefined());

    for (const QStringList& args :
         {QStringList{"delete", "f", "--all"}, QStringList{"sim", "press", "A1B2C3"}}) {
        const CliRun refused = cli(QStringList{"--json"} + args);
        EXPECT_EQ(refused.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(refused.out.isEmpty());
        EXPECT_TRUE(refused.err.contains("--json")) << refused.err.toStdString();
    }
    // The delete was refused for its output format. This comparison makes sure that the refusal
    // came before any row was removed.
    EXPECT_EQ(cli({"show", "f"}).lines(), shown) << "the refused delete ran";
}

namespace {

// A site of 20 callers with all nine voice slots, its pieces under src/: one notice voice for
// every caller, two different files both named same.mp3 in two folders, a copy of the notice
// under another name, and six pieces of each caller's own.
class CliSiteArchiveTest : public CliTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString notice = piece("a/notice.mp3", 'n', 300);
        const QString sameA = piece("a/same.mp3", 's', 310);
        const QString sameB = piece("b/same.mp3", 't', 320);
        // The copy has the same fill, length and tag as the notice, so its bytes are equal
        // although its name and folder differ. The other pieces take their own path as the tag and
        // so differ from one another.
        const QString copy = piece("b/copy.mp3", 'n', 300, "a/notice.mp3");
        std::vector<zarvo::RelationRow> rows;
        for (int i = 0; i < 20; ++i) {
            zarvo::RelationRow r;
            r.code = QStringLiteral("%1").arg(0x1A000 + i, 5, 16, QLatin1Char('0')).toUpper();
            r.key = QStringLiteral("1");
            r.type = QStringLiteral("呼叫");
            r.name = QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0'));
            r.display = QStringLiteral("静止");
            r.folder = QStringLiteral("VAVOR_00");
            r.mp3Name = QStringLiteral("%1.mp3").arg(i, 3, 10, QLatin1Char('0'));
            r.noticeVoice = notice;
            // The callers take turns between the two files named same.mp3, so mixing up the two
            // would show in every second voice.
            r.voices[0] = i % 2 == 0 ? sameA : sameB;
            // Slots 1 to 6 get a piece of their own for each caller, 20 x 6 = 120 files. With the
            // notice, slot 0 and slot 7, all nine slots are in use.
            for (int v = 1; v < 7; ++v)
                r.voices[size_t(v)] =
                    piece(QStringLiteral("c/%1_%2.mp3").arg(i).arg(v), char('a' + v), 256 + i);
            // The first five callers use the copy and the others the notice itself, so that both
            // names of the same bytes occur in the table.
            r.voices[7] = i < 5 ? copy : notice;
            rows.push_back(r);
        }
        const QString table = file(QStringLiteral("site.json"), zarvo::encodeTableJson(rows, {}));
        const CliRun r = cli({"import", table, kName, "--build-voices"});
        ASSERT_EQ(r.status, 0) << r.out.toStdString();
        // The finished voices are read now, while the pieces still exist; later tests delete
        // pieces and compare rebuilt files with these bytes.
        for (int i = 0; i < 20; ++i) builtVoices << zarvo::test::readAll(voicePath(home(), i));
    }
    // A piece at src/path whose content is told apart by fill, tail and tag (the path when
    // not given).
    QString piece(const QString& path, char fill, int tail, const QString& tag = {}) {
        return file(QStringLiteral("src/") + path,
                    zarvo::test::mp3WithTail(QByteArray(tail, fill) +
                                             (tag.isEmpty() ? path : tag).toUtf8()));
    }
    static QString voicePath(const QString& programFolder, int i) {
        return programFolder +
               QStringLiteral("/现场/VAVOR_00/%1.mp3").arg(i, 3, 10, QLatin1Char('0'));
    }
    QString other() const { return dir.filePath(QStringLiteral("other")); }
    // The files and folders below folder, relative to it.
    static QStringList entriesOf(const QString& folder) {
        // Hidden entries are included so that a leftover temporary file would be noticed. The
        // iterator promises no order, so the list is sorted before it is compared.
        QStringList out;
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) out << QDir(folder).relativeFilePath(it.next());
        out.sort();
        return out;
    }
    const QString kName = QStringLiteral("现场");
    QList<QByteArray> builtVoices;
};

TEST_F(CliSiteArchiveTest, ASitePackedHereOpensWholeInAnotherProgramFolder) {
    const QString archive = dir.filePath(QStringLiteral("site.zip"));
    CliRun r = cli({"pack", kName, archive});
    ASSERT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("配置包已写入"))) << r.out.toStdString();
    // The voice pieces are deleted: the unpack has only the archive to go by.
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("src"))).removeRecursively());

    r = cliAt(other(), {"unpack", archive, kName});
    ASSERT_EQ(r.status, 0) << r.out.toStdString();
    const CliRun shown = cliAt(other(), {"--json", "show", kName});
    const QJsonObject json = QJsonDocument::fromJson(shown.out.toUtf8()).object();
    // A field that is missing would also turn into an empty array, so the check that it is an
    // array has to come before the check that it is empty.
    ASSERT_TRUE(json.value("missingVoices").isArray()) << shown.out.toStdString();
    EXPECT_EQ(json.value("missingVoices").toArray().size(), 0) << shown.out.toStdString();
    EXPECT_EQ(json.value("rows").toArray().size(), 20);

    // Each slot names its piece's new place, under its own file name.
    const QString exported = dir.filePath(QStringLiteral("unpacked.json"));
    ASSERT_EQ(cliAt(other(), {"export", kName, exported}).status, 0);
    const zarvo::TableFileContent content = zarvo::readTableFile(exported);
    ASSERT_TRUE(content.ok());
    ASSERT_EQ(content.rows.size(), 20u);
    const QString pieces = other() + QStringLiteral("/pieces/现场/");
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const zarvo::RelationRow& row = content.rows[size_t(i)];
        EXPECT_EQ(row.noticeVoice, pieces + "notice.mp3");
        // Two different files share the name same.mp3, and in the one folder of the unpacked site
        // the second becomes same(2).mp3. Even callers must lead to the first and odd ones to the
        // second.
        EXPECT_EQ(row.voices[0], pieces + (i % 2 == 0 ? "same.mp3" : "same(2).mp3"));
        EXPECT_EQ(row.voices[1], pieces + QStringLiteral("%1_1.mp3").arg(i));
        EXPECT_EQ(row.voices[7], pieces + (i < 5 ? "copy.mp3" : "notice.mp3"));
        EXPECT_EQ(zarvo::test::readAll(voicePath(other(), i)), builtVoices[i]);
    }
    // The two must differ, because merging pieces by name would give half of the callers the wrong
    // voice. The copy keeps a file of its own although its bytes are those of the notice.
    EXPECT_NE(zarvo::test::readAll(pieces + "same.mp3"),
              zarvo::test::readAll(pieces + "same(2).mp3"));
    EXPECT_EQ(zarvo::test::readAll(pieces + "copy.mp3"),
              zarvo::test::readAll(pieces + "notice.mp3"));
    // Four shared pieces, notice.mp3, same.mp3, same(2).mp3 and copy.mp3, and 120 of the callers'
    // own make 124. An extra or leftover file would change the count.
    EXPECT_EQ(entriesOf(pieces).size(), 4u + 20u * 6u);

    // A set rebuilds each voice file from the new places, byte for byte.
    for (int row : {1, 2, 20}) {
        // The three rows cover the different mixes: row 1 has the first same.mp3 and the copy, row
        // 2 the second same.mp3 and the copy, row 20 the second same.mp3 and the notice.
        SCOPED_TRACE(row);
        // The voice file is removed first, so the comparison below can succeed only if the set
        // built it again. The set is given no field, which leaves the row as it is.
        QFile::remove(voicePath(other(), row - 1));
        r = cliAt(other(), {"set", kName, QString::number(row)});
        ASSERT_EQ(r.status, 0) << r.out.toStdString();
        EXPECT_EQ(zarvo::test::readAll(voicePath(other(), row - 1)), builtVoices[row - 1]);
    }
    // The name is taken now: a second unpack is refused and changes nothing.
    const QStringList before = entriesOf(other());
    EXPECT_EQ(cliAt(other(), {"unpack", archive, kName}).status, 1);
    EXPECT_EQ(entriesOf(other()), before);
}

// The names the program keeps for itself are refused, as every other way of making a name does.
TEST_F(CliSiteArchiveTest, UnpackRefusesTheProgramsOwnNames) {
    const QString archive = dir.filePath(QStringLiteral("site.zip"));
    ASSERT_EQ(cli({"pack", kName, archive}).status, 0);
    // pieces, Database and backups are folders that the program uses beside the sites' own, and
    // a/b and .. would lead out of the single folder that a name stands for.
    for (const char* name : {"pieces", "Database", "backups", ".hidden", "a/b", ".."}) {
        SCOPED_TRACE(name);
        const CliRun r = cliAt(other(), {"unpack", archive, name});
        EXPECT_EQ(r.status, 1) << r.out.toStdString();
        // Nothing was unpacked into this program folder before, so even an empty pieces folder
        // would mean that the refusal came too late.
        EXPECT_FALSE(QFileInfo::exists(other() + QStringLiteral("/pieces")));
        EXPECT_TRUE(cliAt(other(), {"files"}).lines().isEmpty());
    }
}

// A piece that is gone refuses the archive, naming it, and writes nothing.
TEST_F(CliSiteArchiveTest, PackRefusesASiteWithAMissingPiece) {
    // This piece is used only by the odd callers, so the table has to be searched beyond its first
    // row to find that it is gone.
    const QString gone = dir.filePath(QStringLiteral("src/b/same.mp3"));
    ASSERT_TRUE(QFile::remove(gone));
    const QString archive = dir.filePath(QStringLiteral("site.zip"));
    const CliRun r = cli({"pack", kName, archive});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.contains(gone)) << r.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(archive));
}

}  // namespace
