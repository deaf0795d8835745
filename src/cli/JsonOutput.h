#pragma once

#include "common/Notice.h"
#include "common/RelationRow.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <vector>

namespace zarvo::cli {

// The one JSON document a command prints with --json: what the command found, its message
// boxes and log lines as members rather than text lines, and its exit status, so that a script
// reads the result without parsing the Chinese texts (docs/cli-json.md).
class JsonOutput {
public:
    // The command's own members ("files", "problems", ...).
    QJsonObject data;

    // A message box as {"title", "text", "icon"}; a question also holds the answer taken
    // ("ok", "yes", "no", "cancel") and, when it stopped the command, why ("stopped").
    void message(const QString& text, const QString& title, MsgIcon icon,
                 const QString& answer = {}, const QString& stopped = {});
    void logLine(const QString& line);
    // {"command", "exitStatus", the command's members, "messages", "log" when there are lines},
    // indented, with a final newline.
    QByteArray document(const QString& command, int exitStatus) const;

private:
    QJsonArray m_messages;
    QJsonArray m_log;
};

// Rows as the table file's JSON form writes them (docs/table-formats.md).
QJsonArray rowsJson(const std::vector<RelationRow>& rows);

}  // namespace zarvo::cli
