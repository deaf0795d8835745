/*
 * Collects a command's results, messages and log lines in memory and joins them into one document
 * at the end, so nothing is printed piecemeal.
 */
#include "cli/JsonOutput.h"

#include "model/TableJson.h"

#include <QJsonDocument>

namespace zarvo::cli {

namespace {
QString iconName(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Information:
            return QStringLiteral("information");
        case MsgIcon::Exclamation:
            return QStringLiteral("warning");
        case MsgIcon::Error:
            return QStringLiteral("error");
        case MsgIcon::None:
            break;
    }
    return QStringLiteral("none");
}
}  // namespace

void JsonOutput::message(const QString& text, const QString& title, MsgIcon icon,
                         const QString& answer, const QString& stopped) {
    QJsonObject m{{QStringLiteral("title"), title},
                  {QStringLiteral("text"), text},
                  {QStringLiteral("icon"), iconName(icon)}};
    // An empty answer or reason leaves its member out, so a plain message has neither.
    if (!answer.isEmpty()) m.insert(QStringLiteral("answer"), answer);
    if (!stopped.isEmpty()) m.insert(QStringLiteral("stopped"), stopped);
    m_messages.append(m);
}

void JsonOutput::logLine(const QString& line) {
    m_log.append(line);
}

QByteArray JsonOutput::document(const QString& command, int exitStatus) const {
    // Starts from a copy of the command's members. The fixed members are inserted afterwards and
    // replace any of the same name, so a command should not use those names.
    QJsonObject doc = data;
    doc.insert(QStringLiteral("command"), command);
    doc.insert(QStringLiteral("exitStatus"), exitStatus);
    doc.insert(QStringLiteral("messages"), m_messages);
    if (!m_log.isEmpty()) doc.insert(QStringLiteral("log"), m_log);
    return QJsonDocument(doc).toJson(QJsonDocument::Indented);
}

// Encodes the rows and parses the result again to get at its "rows" array. Should that member be
// missing, the result is an empty array.
QJsonArray rowsJson(const std::vector<RelationRow>& rows) {
    // The table file's own writer, so that a row reads the same in both.
    return QJsonDocument::fromJson(encodeTableJson(rows, std::nullopt))
        .object()
        .value(QStringLiteral("rows"))
        .toArray();
}

}  // namespace zarvo::cli
