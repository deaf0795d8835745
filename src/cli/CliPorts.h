#pragma once

#include "common/LogSink.h"
#include "common/Prompter.h"

#include <QTextStream>

namespace zarvo::cli {

// Message boxes as "[title] text" lines on standard output. Questions are answered by
// --yes or --no; without either the answer is Cancel. A question answered Cancel is followed by
// a line that says why the command stops there.
class CliPrompter : public Prompter {
public:
    enum class Answer { None, Yes, No };
    CliPrompter(QTextStream& out, Answer answer) : m_out(out), m_answer(answer) {}
    MsgResult show(const QString& text, const QString& title, MsgIcon icon,
                   MsgButtons buttons) override;

private:
    MsgResult answer(MsgButtons buttons) const;

    QTextStream& m_out;
    Answer m_answer;
};

// The test-data log on standard output, when --log is given (or forced by a command).
class CliLog : public LogSink {
public:
    explicit CliLog(QTextStream& out) : m_out(out) {}
    void append(const QString& line) override;
    bool enabled = false;

private:
    QTextStream& m_out;
};

}  // namespace zarvo::cli
