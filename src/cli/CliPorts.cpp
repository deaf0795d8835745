#include "cli/CliPorts.h"

namespace zarvo::cli {

MsgResult CliPrompter::show(const QString& text, const QString& title, MsgIcon, MsgButtons buttons) {
    m_out << '[' << title << "] " << text << Qt::endl;
    if (buttons == MsgButtons::Ok) return MsgResult::Ok;
    return m_answer == Answer::Yes ? MsgResult::Ok : MsgResult::Cancel;
}

void CliLog::append(const QString& line) {
    if (enabled) m_out << line << Qt::endl;
}

}  // namespace zarvo::cli
