#pragma once

#include <QObject>
#include <QThread>

#include <functional>

namespace zarvo {

// Runs host work, one job at a time, in the order given. A job is a function that uses the host
// link and reaches the rest of the program only through the workspace's ports (message boxes,
// log, progress, runOnOwnerThread); `done` then runs on the runner's own thread.
//
// The command line and the tests run jobs on the calling thread (SyncHostJobRunner), on the
// virtual clock; the window runs them on a worker thread (ThreadHostJobRunner), so that its own
// thread never waits for the host and never re-enters its event loop.
class HostJobRunner : public QObject {
    Q_OBJECT
public:
    using Job = std::function<void()>;

    explicit HostJobRunner(QObject* parent = nullptr) : QObject(parent) {}

    // A host operation: busy() from now until its `done` has run. False, and nothing runs,
    // while another operation runs.
    bool start(Job job, Job done = {});
    // Background work of the link (the presence search): runs after what is queued, without
    // making the runner busy.
    virtual void post(Job job, Job done = {}) = 0;

    // True from start() until the operation's `done` has run. Read on the runner's thread.
    bool busy() const { return m_busy; }
    // True on the thread that runs the jobs.
    virtual bool onJobThread() const = 0;

Q_SIGNALS:
    // An operation began (true) or ended (false), on the runner's thread.
    void busyChanged(bool busy);

protected:
    void setBusy(bool busy);

private:
    bool m_busy = false;
};

// Runs each job at once, on the calling thread.
class SyncHostJobRunner : public HostJobRunner {
    Q_OBJECT
public:
    using HostJobRunner::HostJobRunner;
    void post(Job job, Job done = {}) override;
    bool onJobThread() const override;
};

// Runs jobs on a thread of its own, which lives as long as the runner. Destroying the runner
// while a job runs waits for its end, running meanwhile what the job asks of this thread.
class ThreadHostJobRunner : public HostJobRunner {
    Q_OBJECT
public:
    explicit ThreadHostJobRunner(QObject* parent = nullptr);
    ~ThreadHostJobRunner() override;
    // Ends the thread once the job running now (if any) has ended; jobs still queued, and any
    // posted later, are dropped. Until then, runs on this thread what the job asks of it. Call
    // it while what the jobs use still exists.
    void shutDown();
    void post(Job job, Job done = {}) override;
    bool onJobThread() const override;
    QThread* jobThread() { return &m_thread; }

private:
    QThread m_thread;
    QObject* m_worker = nullptr;  // lives on m_thread; jobs are queued to it
};

}  // namespace zarvo
