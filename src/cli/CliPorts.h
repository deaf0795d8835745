#pragma once

#include "common/AudioPlayer.h"
#include "common/FilePicker.h"
#include "common/LogSink.h"
#include "common/Prompter.h"

#include <QTextStream>

namespace zarvo::cli {

// Message boxes as "[title] text" lines on standard output. Questions are answered by
// --yes or --no; without either the answer is Cancel.
class CliPrompter : public Prompter {
public:
    enum class Answer { None, Yes, No };
    CliPrompter(QTextStream& out, Answer answer) : m_out(out), m_answer(answer) {}
    MsgResult show(const QString& text, const QString& title, MsgIcon icon,
                   MsgButtons buttons) override;

private:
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

// No dialogs on the command line: file names come as arguments.
class NoFilePicker : public FilePicker {
public:
    QString openFile(const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
};

// No sound on the command line.
class SilentPlayer : public AudioPlayer {
public:
    bool open(const QString&) override { return false; }
    bool isOpen() const override { return false; }
    qint64 lengthMs() override { return 0; }
    qint64 positionMs() override { return 0; }
    void play() override {}
    void playFrom(qint64) override {}
    void pause() override {}
    void resume() override {}
    void stop() override {}
    void close() override {}
};

}  // namespace zarvo::cli
