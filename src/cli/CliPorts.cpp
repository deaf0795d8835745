#include "cli/CliPorts.h"

namespace zarvo::cli {

MsgResult CliPrompter::show(const QString& text, const QString& title, MsgIcon,
                            MsgButtons buttons) {
    m_out << '[' << title << "] " << text << Qt::endl;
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
