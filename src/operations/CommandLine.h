#pragma once

#include "operations/StartupOptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

namespace zarvo {

// The command line of both fronts: a QCommandLineParser that knows --help, --version and the
// start-up options (--home DIR, --simulated-host[=STATE.json]), plus the front's own options.
// --simulated-host may be given once for each of several simulated hosts, or with a list of
// state files separated by commas.
//
// It needs no QCoreApplication, so the window can answer --help, --version and mistakes before
// it opens a display. Help and version are texts for the front to print.
//
// A program with commands (zarvo-cli) declares how its words are used: the first word that is
// no option is the command, and every later word belongs to it, except the options declared
// here, which may also stand after the command. So "--keys 5" reaches the command untouched.
class CommandLine {
public:
    enum class Words {
        None,     // no words besides options (the window)
        Command,  // COMMAND and its own arguments (zarvo-cli)
    };
    enum class Outcome { Run, Help, Version, Error };

    // synopsis follows the program name in the usage line, e.g. "[options] COMMAND ...".
    CommandLine(QString program, QString synopsis, Words words);

    void addOption(const QCommandLineOption& option);

    // arguments[0] is the program, as in QCoreApplication::arguments().
    Outcome parse(const QStringList& arguments);

    bool isSet(const QString& name) const { return m_parser.isSet(name); }
    QString value(const QString& name) const { return m_parser.value(name); }
    // The options given, in their order (a flag given twice is named twice).
    QStringList optionNames() const { return m_parser.optionNames(); }
    // The command and its own arguments, in their order (Words::Command).
    QStringList words() const { return m_words; }
    StartupOptions startupOptions() const;
    // One line naming the mistake, after an Outcome::Error.
    QString errorText() const { return m_error; }

    // "usage: PROGRAM SYNOPSIS" and the options, one a line.
    QString helpText() const;
    // "PROGRAM VERSION" with the version of the build.
    QString versionText() const;

private:
    const QCommandLineOption* find(const QString& word) const;

    QString m_program;
    QString m_synopsis;
    Words m_kind;
    QCommandLineParser m_parser;
    QList<QCommandLineOption> m_options;  // the start-up options, then the front's own
    QList<QCommandLineOption> m_last;     // --help and --version
    QStringList m_words;
    QStringList m_simulatedStates;
    QString m_error;
};

}  // namespace zarvo
