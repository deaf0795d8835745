#pragma once

#include "common/LogSink.h"
#include "common/Prompter.h"

#include <QObject>

#include <functional>

namespace zarvo {

// Calls from one thread to another go through a queue of this program's own under a std::mutex,
// and only a wakeup without data goes through Qt's event queue: the closures are made and run
// in this program's code, ordered by a lock that ThreadSanitizer sees (Qt's own queue is inside
// Debian's uninstrumented library). A call whose context is gone by then is dropped.

// Queues fn to run on the thread of context, after the calls queued for it before.
void queueOnThreadOf(QObject* context, std::function<void()> fn);
// Runs fn at once when called on the thread of context, else queues it there without waiting.
void postToThreadOf(QObject* context, std::function<void()> fn);

// Runs fn on the thread of context and returns when it has run: at once when called on that
// thread, else queued (queueOnThreadOf) while the caller waits. The thread of context must never
// wait for the calling thread meanwhile.
void runOnThreadOf(QObject* context, const std::function<void()>& fn);

// The message boxes as the owner thread shows them, for code that may run on a worker: a box
// asked for from another thread is shown on the owner's thread while the caller waits for the
// answer.
class CrossThreadPrompter : public Prompter {
public:
    CrossThreadPrompter(Prompter& target, QObject* owner) : m_target(target), m_owner(owner) {}
    MsgResult show(const QString& text, const QString& title, MsgIcon icon = MsgIcon::None,
                   MsgButtons buttons = MsgButtons::Ok) override;

private:
    Prompter& m_target;
    QObject* m_owner;
};

// The log as the owner thread writes it: a line from another thread is queued to the owner's
// thread, so the lines of one thread keep their order and a writer never waits for a repaint.
class CrossThreadLog : public LogSink {
public:
    CrossThreadLog(LogSink& target, QObject* owner) : m_target(target), m_owner(owner) {}
    void append(const QString& line) override;
    void selectLast() override;

private:
    LogSink& m_target;
    QObject* m_owner;
};

}  // namespace zarvo
