#include "cli/CliPorts.h"

#include <QCoreApplication>

namespace zarvo::cli {

MsgResult CliPrompter::show(const QString& text, const QString& title, MsgIcon,
                            MsgButtons buttons) {
    m_out << '[' << title << "] " << text << Qt::endl;
    const MsgResult result = answer(buttons);
    // A question that stops the command says why, right after it.
    if (result == MsgResult::Cancel) {
        m_out << (m_answer == Answer::No
                      ? QCoreApplication::translate("CliPrompter", "未继续：此问题已用 --no 拒绝。")
                      : QCoreApplication::translate("CliPrompter",
                                                    "未继续：此问题需要 --yes 才能继续。"))
              << Qt::endl;
    }
    return result;
}

MsgResult CliPrompter::answer(MsgButtons buttons) const {
    switch (buttons) {
        case MsgButtons::Ok:
            return MsgResult::Ok;
        case MsgButtons::OkCancel:
            return m_answer == Answer::Yes ? MsgResult::Ok : MsgResult::Cancel;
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
    if (enabled) m_out << line << Qt::endl;
}

}  // namespace zarvo::cli
