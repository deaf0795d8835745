/*
 * Finds commands and prints their usage text from the same four tables, walked in the same order.
 * The tables are held by address, so findCommand() returns a pointer into a table, not a copy. A
 * name must match exactly, including case.
 */
#include "cli/CliCommand.h"

#include <array>

namespace zarvo::cli {

namespace {
const std::array<const CliCommandTable*, 4>& groups() {
    static const std::array<const CliCommandTable*, 4> all = {&linkCommands(), &tableCommands(),
                                                              &hostCommands(), &simCommands()};
    return all;
}
}  // namespace

const CliCommand* findCommand(const QString& name) {
    for (const CliCommandTable* group : groups()) {
        for (const CliCommand& command : *group) {
            if (command.name == name) return &command;
        }
    }
    return nullptr;
}

QString commandsText() {
    // Summaries start in one column; a usage line that reaches it puts its summary below.
    constexpr qsizetype kColumn = 34;
    QString text = QStringLiteral("commands:\n");
    for (const CliCommandTable* group : groups()) {
        for (const CliCommand& command : *group) {
            QString line = QStringLiteral("  ") + command.name;
            if (!command.arguments.isEmpty()) line += QLatin1Char(' ') + command.arguments;
            // The two-space indent counts: a 33-character line is padded to 34, while one of 34
            // breaks and the 34 spaces after the break set the column.
            if (line.size() >= kColumn)
                line += QLatin1Char('\n') + QString(kColumn, QLatin1Char(' '));
            text += line.leftJustified(kColumn) + command.summary + QLatin1Char('\n');
        }
    }
    return text;
}

}  // namespace zarvo::cli
