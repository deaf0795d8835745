#include "common/CrossThreadPorts.h"

#include <QMetaObject>
#include <QThread>

namespace zarvo {

void runOnThreadOf(QObject* context, const std::function<void()>& fn) {
    if (context->thread() == QThread::currentThread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(context, fn, Qt::BlockingQueuedConnection);
}

MsgResult CrossThreadPrompter::show(const QString& text, const QString& title, MsgIcon icon,
                                    MsgButtons buttons) {
    MsgResult result = MsgResult::Cancel;
    runOnThreadOf(m_owner, [&] { result = m_target.show(text, title, icon, buttons); });
    return result;
}

void CrossThreadLog::append(const QString& line) {
    if (m_owner->thread() == QThread::currentThread()) {
        m_target.append(line);
        return;
    }
    LogSink* target = &m_target;
    QMetaObject::invokeMethod(
        m_owner, [target, line] { target->append(line); }, Qt::QueuedConnection);
}

void CrossThreadLog::selectLast() {
    if (m_owner->thread() == QThread::currentThread()) {
        m_target.selectLast();
        return;
    }
    LogSink* target = &m_target;
    QMetaObject::invokeMethod(
        m_owner, [target] { target->selectLast(); }, Qt::QueuedConnection);
}

}  // namespace zarvo
