/*
 * Answers the program's messages and prints its log without waiting for input. show() first
 * settles the answer from the buttons and the preset choice, then sends message and answer to the
 * JSON document or the message to the text stream. The log, once enabled, picks its output the
 * same way.
 */
#include "cli/CliPorts.h"

#include "cli/JsonOutput.h"

#include <QCoreApplication>

namespace zarvo::cli {

namespace {
QString answerName(MsgResult result) {
    switch (result) {
        case MsgResult::Ok:
            return QStringLiteral("ok");
        case MsgResult::Yes:
            return QStringLiteral("yes");
        case MsgResult::No:
            return QStringLiteral("no");
        case MsgResult::Cancel:
            break;
    }
    return QStringLiteral("cancel");
}
}  // namespace

MsgResult CliPrompter::show(const QString& text, const QString& title, MsgIcon icon,
                            MsgButtons buttons) {
    const MsgResult result = answer(buttons);
    // A question that stops the command says why, right after it.
    QString stopped;
    // Only OkCancel and YesNoCancel can end in Cancel; a YesNo question answered No adds no such
    // line.
    if (result == MsgResult::Cancel) {
        stopped =
            m_answer == Answer::No
                ? QCoreApplication::translate("CliPrompter", "未继续：此问题已用 --no 拒绝。")
                : QCoreApplication::translate("CliPrompter", "未继续：此问题需要 --yes 才能继续。");
    }
    if (m_json != nullptr) {
        // A message with only an OK button asks nothing, so its answer is passed as an empty
        // string.
        m_json->message(text, title, icon,
                        buttons == MsgButtons::Ok ? QString() : answerName(result), stopped);
        return result;
    }
    // Qt::endl also flushes, so the message is out before the command goes on.
    m_out << '[' << title << "] " << text << Qt::endl;
    if (!stopped.isEmpty()) m_out << stopped << Qt::endl;
    return result;
}

MsgResult CliPrompter::answer(MsgButtons buttons) const {
    switch (buttons) {
        case MsgButtons::Ok:
            return MsgResult::Ok;
        case MsgButtons::OkCancel:
            return m_answer == Answer::Yes ? MsgResult::Ok : MsgResult::Cancel;
        case MsgButtons::YesNo:
            // With no preset answer this gives No, as there is no Cancel to fall back on.
            return m_answer == Answer::Yes ? MsgResult::Yes : MsgResult::No;
        case MsgButtons::YesNoCancel:
            break;
    }
    switch (m_answer) {
        case Answer::Yes:
            return MsgResult::Yes;
        case Answer::No:
            return MsgResult::No;
        case Answer::None:
            break;
    }
    return MsgResult::Cancel;
}

void CliLog::append(const QString& line) {
    if (!enabled) return;
    if (json != nullptr)
        json->logLine(line);
    else
        m_out << line << Qt::endl;
}

}  // namespace zarvo::cli
