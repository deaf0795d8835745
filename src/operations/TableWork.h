#pragma once

#include "operations/TransferMeter.h"
#include "operations/TransferStatus.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace zarvo {

class RelationStore;
class Workspace;

// The progress and the stop of long work on tables (imports, exports, the backup of every
// file), told and stopped as the host transfers are: the figures go to the workspace
// (transferChanged: the window's bar and 取消 button, the CLI's progress line and Ctrl+C), and
// Workspace::requestCancel stops the work after the current step. It is work
// (Workspace::beginWork) from its start to its end.
class TableWork {
public:
    // Clears an earlier stop and reports the start.
    TableWork(Workspace& ws, TransferStatus::Kind kind, int steps);
    ~TableWork();
    TableWork(const TableWork&) = delete;
    TableWork& operator=(const TableWork&) = delete;

    // One step done: reports the figures when what is shown changed and lets the window handle
    // its events. False when the user asked to stop.
    bool step();
    // Reports the end (running false); once only.
    void finish();
    // After a stop: the end is reported and what was left undone is said ("已取消：...").
    void stopped();

    const TransferStatus& status() const { return m_meter.status(); }

private:
    Workspace& m_ws;
    TransferMeter m_meter;
    bool m_finished = false;
};

// The number of rows of file, read from the index alone: the steps of work over its rows.
int countFileRows(RelationStore& store, const QString& file);

enum class StepWrite { Written, Failed, Cancelled };

// Writes bytes to path in steps of kWriteStep bytes, through a file beside it that is renamed
// into place at the end: a failure or a stop leaves the old file (or none) as it was. After a
// failure *err and *errorText tell why (for writeFailureCause).
StepWrite writeInSteps(TableWork& work, const QString& path, const QByteArray& bytes, int* err,
                       QString* errorText);
inline constexpr qsizetype kWriteStep = 64 * 1024;
// The steps writeInSteps takes for size bytes.
int writeSteps(qsizetype size);

// A file written a piece at a time, through a file beside it that is renamed into place by
// commit(): a failure, a cancel() or a destruction before commit() leaves the old file (or
// none) as it was. The pieces are gathered and written kWriteStep bytes at a time.
class StepFile {
public:
    explicit StepFile(const QString& path);
    ~StepFile();
    StepFile(const StepFile&) = delete;
    StepFile& operator=(const StepFile&) = delete;

    // False once anything failed (the open included); then nothing more is written.
    bool write(const QByteArray& bytes);
    bool commit();
    void cancel();
    bool failed() const { return m_failed; }
    // Why it failed, in words (writeFailureCause).
    QString failureCause() const;

private:
    bool flush();
    bool fail();

    QSaveFile m_file;
    QByteArray m_pending;
    bool m_failed = false;
    int m_err = 0;
    QString m_errorText;
};

// A whole file written as a piece of table work of that kind (writeInSteps, with its progress
// and 取消): true when it was written. A stop is reported as TableWork::stopped does; a failure
// is shown as failedText, with %1 the path and %2 the cause in words.
bool writeFileAsWork(Workspace& ws, TransferStatus::Kind kind, const QString& path,
                     const QByteArray& bytes, const QString& failedText);

}  // namespace zarvo
