#include "operations/TableWork.h"

#include "common/WriteFailure.h"
#include "operations/Workspace.h"

#include <QSaveFile>

#include <cerrno>

namespace zarvo {

TableWork::TableWork(Workspace& ws, TransferStatus::Kind kind, int steps)
    : m_ws(ws), m_meter(ws.clock, kind, steps) {
    m_ws.beginWork();
    m_ws.clearCancel();
    m_ws.reportTransfer(m_meter.status());
}

TableWork::~TableWork() {
    finish();
    m_ws.endWork();
}

bool TableWork::step() {
    if (m_meter.advance()) m_ws.reportTransfer(m_meter.status());
    m_ws.clock.pumpMessages();
    return !m_ws.cancelRequested();
}

void TableWork::finish() {
    if (m_finished) return;
    m_finished = true;
    m_meter.finish();
    m_ws.reportTransfer(m_meter.status());
}

void TableWork::stopped() {
    finish();
    m_ws.prompter.show(cancelledText(m_meter.status()), kAppTitle, MsgIcon::Exclamation);
    m_ws.clearCancel();
}

int writeSteps(qsizetype size) {
    return int(std::max<qsizetype>(1, (size + kWriteStep - 1) / kWriteStep));
}

StepWrite writeInSteps(TableWork& work, const QString& path, const QByteArray& bytes, int* err,
                       QString* errorText) {
    QSaveFile out(path);
    auto failed = [&] {
        *err = errno;
        *errorText = out.errorString();
        out.cancelWriting();
        return StepWrite::Failed;
    };
    errno = 0;
    if (!out.open(QIODevice::WriteOnly)) return failed();
    qsizetype at = 0;
    do {
        const qsizetype n = std::min(kWriteStep, bytes.size() - at);
        errno = 0;
        if (out.write(bytes.constData() + at, n) != n) return failed();
        at += n;
        // The last step is the rename into place; a stop before it keeps the old file.
        if (!work.step() && at < bytes.size()) {
            out.cancelWriting();
            return StepWrite::Cancelled;
        }
    } while (at < bytes.size());
    errno = 0;
    if (!out.commit()) {
        *err = errno;
        *errorText = out.errorString();
        return StepWrite::Failed;
    }
    return StepWrite::Written;
}

bool writeFileAsWork(Workspace& ws, TransferStatus::Kind kind, const QString& path,
                     const QByteArray& bytes, const QString& failedText) {
    TableWork work(ws, kind, writeSteps(bytes.size()));
    int err = 0;
    QString errorText;
    const StepWrite written = writeInSteps(work, path, bytes, &err, &errorText);
    if (written == StepWrite::Cancelled) {
        work.stopped();
        return false;
    }
    work.finish();
    if (written == StepWrite::Failed) {
        ws.prompter.show(failedText.arg(path, writeFailureCause(path, err, errorText)), kAppTitle,
                         MsgIcon::Error);
        return false;
    }
    return true;
}

}  // namespace zarvo
