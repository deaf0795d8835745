#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace zarvo::cli {

class CliApp;

// One command of zarvo-cli: its name, its usage line and its handler. The usage text and the
// dispatch are both built from the tables of these, so a new command is one more entry in its
// group's table, beside its handler.
struct CliCommand {
    enum Needs {
        Nothing = 0,
        Store = 1,          // the store is opened before the handler runs
        SimulatedHost = 2,  // runs on the simulated host even without --simulated-host
        // Waits for a person: the simulated host runs on the real clock, and the run leaves its
        // state file free meanwhile, so that a press from the panel or another run reaches it.
        RealTime = 4,
        // Offers --json: prints one JSON document (JsonOutput) in place of its text output.
        Json = 8,
        // Talks to the host: takes --device SERIAL|NODE, and with several hosts attached and
        // none named refuses with their list rather than take one.
        Host = 16,
    };

    QString name;
    QString arguments;  // after the name in the usage line
    QString summary;
    int (*run)(CliApp& app, QStringList args);
    int needs = Nothing;
};

using CliCommandTable = std::vector<CliCommand>;

// The groups of commands, each in its own file.
const CliCommandTable& linkCommands();
const CliCommandTable& tableCommands();
const CliCommandTable& hostCommands();
const CliCommandTable& simCommands();

// Every command, in the order of the usage text; null when there is no command of that name.
const CliCommand* findCommand(const QString& name);
// The "commands:" part of the usage text.
QString commandsText();

}  // namespace zarvo::cli
