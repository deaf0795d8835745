#include "operations/HostJobs.h"

#include "common/CrossThreadPorts.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

namespace zarvo {

bool HostJobRunner::start(Job job, Job done) {
    if (m_busy) return false;
    setBusy(true);
    post(std::move(job), [this, done = std::move(done)] {
        // The operation's end first, so that its `done` may start the next one.
        setBusy(false);
        if (done) done();
    });
    return true;
}

void HostJobRunner::setBusy(bool busy) {
    if (m_busy == busy) return;
    m_busy = busy;
    Q_EMIT busyChanged(busy);
}

void SyncHostJobRunner::post(Job job, Job done) {
    if (job) job();
    if (done) done();
}

bool SyncHostJobRunner::onJobThread() const {
    return thread() == QThread::currentThread();
}

ThreadHostJobRunner::ThreadHostJobRunner(QObject* parent) : HostJobRunner(parent) {
    m_thread.setObjectName(QStringLiteral("zarvo-host"));
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

ThreadHostJobRunner::~ThreadHostJobRunner() {
    shutDown();
}

void ThreadHostJobRunner::shutDown() {
    if (m_worker == nullptr) return;
    m_thread.quit();
    // A running job may wait for this thread (a message box, the store): run what it asks until
    // it has ended, so that neither waits for the other.
    while (!m_thread.wait(10)) QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    // Its thread has ended: nothing can reach it any more.
    delete m_worker;
    m_worker = nullptr;
}

void ThreadHostJobRunner::post(Job job, Job done) {
    if (m_worker == nullptr) return;
    queueOnThreadOf(m_worker, [this, job = std::move(job), done = std::move(done)] {
        if (job) job();
        queueOnThreadOf(this, [done] {
            if (done) done();
        });
    });
}

bool ThreadHostJobRunner::onJobThread() const {
    return QThread::currentThread() == &m_thread;
}

}  // namespace zarvo
