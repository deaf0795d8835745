/*
 * Runs long table work in counted steps and keeps the old file until its replacement is complete.
 * A TableWork reports figures to the workspace and pumps messages once per step, which is when a
 * stop can arrive. writeInSteps drives one for bytes already at hand, while StepFile gathers
 * pieces and knows nothing of progress. Both write through QSaveFile and keep errno with the error
 * text, from which writeFailureCause words the reason.
 */
#include "operations/TableWork.h"

#include "common/WriteFailure.h"
#include "operations/Workspace.h"

#include <QSaveFile>

#include <cerrno>

namespace zarvo {

// A stop flag left over from earlier work would make the first step() return false, so it is
// cleared before any step runs.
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

// Messages are pumped even when no figure changed, and before the flag is read, so a stop handled
// here ends the work at this same step.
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

StepFile::StepFile(const QString& path) : m_file(path) {
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly)) fail();
}

StepFile::~StepFile() {
    cancel();
}

// Only the first failure is recorded. errno is copied before cancelWriting(), whose own system
// calls could change it.
bool StepFile::fail() {
    if (!m_failed) {
        m_failed = true;
        m_err = errno;
        m_errorText = m_file.errorString();
    }
    m_file.cancelWriting();
    return false;
}

bool StepFile::flush() {
    if (m_failed) return false;
    errno = 0;
    if (!m_pending.isEmpty() && m_file.write(m_pending) != m_pending.size()) return fail();
    m_pending.clear();
    return true;
}

// Pieces are not split: with 65535 bytes gathered nothing is written yet, and one more byte sends
// all 65536 out in one write.
bool StepFile::write(const QByteArray& bytes) {
    if (m_failed) return false;
    m_pending += bytes;
    return m_pending.size() < kWriteStep || flush();
}

bool StepFile::commit() {
    if (!flush()) return false;
    errno = 0;
    if (!m_file.commit()) return fail();
    return true;
}

// After a successful commit() the file is closed, so the destructor's call does nothing.
void StepFile::cancel() {
    if (m_file.isOpen()) m_file.cancelWriting();
}

QString StepFile::failureCause() const {
    return writeFailureCause(m_file.fileName(), m_err, m_errorText);
}

// Rounds up: 65536 bytes make 1 step, 65537 make 2. Zero bytes still make 1, because the loop in
// writeInSteps runs once for empty input.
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
            // Reached only while bytes remain. With 150000 bytes a stop counts after the first or
            // second step; after the third the file is committed regardless.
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
        // The two-argument arg() fills both places in one pass, so a "%2" inside the path is not
        // taken for a placeholder.
        ws.prompter.show(failedText.arg(path, writeFailureCause(path, err, errorText)), kAppTitle,
                         MsgIcon::Error);
        return false;
    }
    return true;
}

int countFileRows(RelationStore& store, const QString& file) {
    const std::optional<RelationStore::IdRange> range = store.FileIdRange(file);
    int rows = 0;
    if (range)
        store.VisitFileCodes(
            file, [&rows](std::string_view) { ++rows; }, *range);
    return rows;
}

}  // namespace zarvo
