/*
 * Carries closures from one thread to another. A closure goes into a deque kept for the context's
 * thread, and an empty Qt event then makes that thread drain the deque in order. The waiting form
 * blocks its caller until the closure has run or been dropped, while the posting form does not
 * wait. The prompter uses the first because it needs an answer, the log the second.
 */
#include "common/CrossThreadPorts.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace zarvo {

namespace {

struct QueuedCall {
    QPointer<QObject> context;
    std::function<void()> fn;
    std::function<void()> dropped;  // instead of fn once the context is gone; may be empty
};

std::mutex& callsMutex() {
    static std::mutex mutex;
    return mutex;
}

// The calls waiting for each thread's event loop, in order.
std::unordered_map<QThread*, std::deque<QueuedCall>>& queuedCalls() {
    static std::unordered_map<QThread*, std::deque<QueuedCall>> calls;
    return calls;
}

void runQueuedCalls() {
    std::deque<QueuedCall> calls;
    {
        const std::lock_guard<std::mutex> lock(callsMutex());
        const auto it = queuedCalls().find(QThread::currentThread());
        // One wakeup runs all that is queued: with three calls waiting, the first wakeup runs
        // three and the other two end here.
        if (it == queuedCalls().end()) return;
        // Taken out under the lock but run after it is released, so that a call may itself queue
        // more without deadlocking on this non-recursive mutex.
        calls.swap(it->second);
        queuedCalls().erase(it);
    }
    for (QueuedCall& call : calls) {
        if (call.context)
            call.fn();
        else if (call.dropped)
            call.dropped();
    }
}

void enqueue(QObject* context, QueuedCall call) {
    {
        const std::lock_guard<std::mutex> lock(callsMutex());
        queuedCalls()[context->thread()].push_back(std::move(call));
    }
    // The wakeup carries nothing: its closure is empty.
    QMetaObject::invokeMethod(
        context, [] { runQueuedCalls(); }, Qt::QueuedConnection);
}

}  // namespace

void queueOnThreadOf(QObject* context, std::function<void()> fn) {
    enqueue(context, {context, std::move(fn), {}});
}

void postToThreadOf(QObject* context, std::function<void()> fn) {
    if (context->thread() == QThread::currentThread())
        fn();
    else
        queueOnThreadOf(context, std::move(fn));
}

void runOnThreadOf(QObject* context, const std::function<void()>& fn) {
    if (context->thread() == QThread::currentThread()) {
        fn();
        return;
    }
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    const auto finish = [&] {
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
        // Notified under the lock: the mutex and the condition live on the waiter's stack, and it
        // could return and destroy them once the lock is free.
        doneChanged.notify_one();
    };
    enqueue(context, {context,
                      [&] {
                          fn();
                          finish();
                      },
                      finish});
    std::unique_lock<std::mutex> lock(mutex);
    doneChanged.wait(lock, [&] { return done; });
}

MsgResult CrossThreadPrompter::show(const QString& text, const QString& title, MsgIcon icon,
                                    MsgButtons buttons) {
    // Stays Cancel when the owner is gone by the time the queued call comes up.
    MsgResult result = MsgResult::Cancel;
    runOnThreadOf(m_owner, [&] { result = m_target.show(text, title, icon, buttons); });
    return result;
}

void CrossThreadLog::append(const QString& line) {
    LogSink* target = &m_target;
    // Captures copies, since a queued line is written after append has returned.
    postToThreadOf(m_owner, [target, line] { target->append(line); });
}

void CrossThreadLog::selectLast() {
    LogSink* target = &m_target;
    postToThreadOf(m_owner, [target] { target->selectLast(); });
}

}  // namespace zarvo
