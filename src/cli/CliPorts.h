#pragma once

#include "common/LogSink.h"
#include "common/Prompter.h"

#include <QTextStream>

namespace zarvo::cli {

class JsonOutput;

// Message boxes as "[title] text" lines on standard output. Questions are answered by
// --yes or --no; without either the answer is Cancel. A question answered Cancel is followed by
// a line that says why the command stops there. With a JsonOutput, each goes into its document
// instead.
class CliPrompter : public Prompter {
public:
    enum class Answer { None, Yes, No };
    CliPrompter(QTextStream& out, Answer answer, JsonOutput* json = nullptr)
        : m_out(out), m_answer(answer), m_json(json) {}
    MsgResult show(const QString& text, const QString& title, MsgIcon icon,
                   MsgButtons buttons) override;

private:
    MsgResult answer(MsgButtons buttons) const;

    QTextStream& m_out;
    Answer m_answer;
    JsonOutput* m_json;
};

// The test-data log on standard output, when --log is given (or forced by a command); into the
// JSON document when there is one.
class CliLog : public LogSink {
public:
    explicit CliLog(QTextStream& out) : m_out(out) {}
    void append(const QString& line) override;
    bool enabled = false;
    JsonOutput* json = nullptr;

private:
    QTextStream& m_out;
};

}  // namespace zarvo::cli
