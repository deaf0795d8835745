/*
 * Runs the operations that change the open file's rows so that what each one changed becomes a
 * single step on the workspace's undo stack, and walks back and forth over those steps. The run
 * functions go through recorded and the start functions through recordedJob; both make a
 * TableChangeRecorder before the operation and end in push. A command's undo and redo leave the
 * work to its TableChange and keep a refusal in m_failed, which UndoTableChange and
 * RedoTableChange read to bring the stack back in line with the file.
 */
#include "operations/TableChangeCommands.h"

#include "operations/CallerDeletion.h"
#include "operations/CallerLearning.h"
#include "operations/CorrespondenceSetter.h"
#include "operations/UnstoredEdits.h"
#include "operations/Workspace.h"

#include <QCoreApplication>

#include <memory>

namespace zarvo {

namespace {

// Runs an operation while its change is recorded, and pushes the change as a Command. A change
// that cannot be told ends every undo: the steps on the stack may no longer fit the file.
template <class Command>
void push(Workspace& ws, const QString& text, TableChangeRecorder& recorder) {
    // finish() may be called once for a recorder: a second call gives nullopt, which would clear
    // the stack below.
    std::optional<TableChange> change = recorder.finish();
    if (!change) {
        ws.undoStack.clear();
    } else if (!change->isEmpty()) {
        // The stack owns the command from here, and the push deletes the steps that were undone
        // and not redone. An empty change is not pushed, so those steps stay.
        ws.undoStack.push(new Command(ws, std::move(*change), text));
    }
}

// The result of run has no say in whether a step is pushed: an operation that reports failure
// after storing some rows still gets a step for them.
template <class Command, class Run>
auto recorded(Workspace& ws, const QString& text, Run run) {
    TableChangeRecorder recorder(ws);
    auto result = run();
    push<Command>(ws, text, recorder);
    return result;
}

// The name of a step as 撤销 and 重做 show it.
QString stepName(const char* text) {
    // The callers mark their literals with QT_TRANSLATE_NOOP, since the translation tools cannot
    // read a text out of a variable. The context there must be the same as here, or the lookup
    // finds nothing.
    return QCoreApplication::translate("TableChangeCommands", text);
}

// recorded() for a host operation, run as a job: the recording starts here and ends, and the
// step is pushed, on this thread once the job has ended; then done gets the job's result.
template <class Command, class Result>
bool recordedJob(Workspace& ws, const QString& text, std::function<Result()> run,
                 std::function<void(const Result&)> done) {
    // Tested before the recorder is made, because its constructor already starts recording on the
    // store and replaces holdVoiceFile, which would cut into the running operation.
    if (ws.hostOperationRunning()) return false;
    // The recorder cannot be copied and must outlive this function, so the closing callback shares
    // it. If that callback is dropped without being called, the recorder's destructor ends the
    // recording.
    auto recorder = std::make_shared<TableChangeRecorder>(ws);
    auto result = std::make_shared<Result>();
    return ws.runHostJob([result, run = std::move(run)] { *result = run(); },
                         [&ws, text, recorder, result, done = std::move(done)] {
                             // The step is on the stack before done runs, so done may already look
                             // at it or undo it. ws is held by reference and must outlive the job.
                             push<Command>(ws, text, *recorder);
                             if (done) done(*result);
                         });
}

// The index must be that of an existing step, so callers ask canUndo or canRedo first. The
// const_cast is there because QUndoStack gives out its commands as const.
TableChangeCommand* commandAt(Workspace& ws, int index) {
    // Only table changes are ever pushed.
    return static_cast<TableChangeCommand*>(const_cast<QUndoCommand*>(ws.undoStack.command(index)));
}

}  // namespace

TableChangeCommand::TableChangeCommand(Workspace& ws, TableChange change, const QString& text)
    : QUndoCommand(text), m_ws(ws), m_change(std::move(change)) {}

// The skip mark is used up by one call in either direction, and a skipped call counts as a
// success.
void TableChangeCommand::undo() {
    m_failed = false;
    if (m_skip) {
        m_skip = false;
        return;
    }
    // QUndoStack gets no result from undo() and moves its index either way, so the refusal is kept
    // for UndoTableChange to find.
    m_failed = !m_change.undo(m_ws);
}

void TableChangeCommand::redo() {
    m_failed = false;
    if (m_skip) {
        m_skip = false;
        return;
    }
    m_failed = !m_change.redo(m_ws);
}

bool SetCorrespondenceCommand::run(Workspace& ws, int row) {
    return recorded<SetCorrespondenceCommand>(
        ws, stepName(QT_TRANSLATE_NOOP("TableChangeCommands", "设置对应关系")),
        [&] { return SetCorrespondence(ws, row); });
}

bool SetSelectedRowsCommand::run(Workspace& ws, const std::vector<int>& rows,
                                 const RowsEdit& edit) {
    const int count = static_cast<int>(rows.size());
    // The number shown is that of the rows chosen, even if the edit leaves some of them as they
    // were.
    const QString text =
        QCoreApplication::translate("TableChangeCommands", "设置所选行 (%n 行)", nullptr, count);
    return recorded<SetSelectedRowsCommand>(ws, text,
                                            [&] { return SetSelectedRows(ws, rows, edit); });
}

int LearnCallerCommand::run(Workspace& ws) {
    return recorded<LearnCallerCommand>(
        ws, stepName(QT_TRANSLATE_NOOP("TableChangeCommands", "获取特征码")),
        [&] { return LearnCaller(ws); });
}

bool LearnCallerCommand::start(Workspace& ws, std::function<void(int)> done) {
    return recordedJob<LearnCallerCommand, int>(
        ws, stepName(QT_TRANSLATE_NOOP("TableChangeCommands", "获取特征码")),
        [&ws] { return LearnCaller(ws); },
        [done = std::move(done)](const int& result) {
            // The lambda around done is never empty, so the test in recordedJob passes every time
            // and an empty done has to be caught here.
            if (done) done(result);
        });
}

bool ContinuousLearnCommand::start(Workspace& ws, const ContinuousLearnOptions& options,
                                   std::function<void(const ContinuousLearnResult&)> done) {
    return recordedJob<ContinuousLearnCommand, ContinuousLearnResult>(
        ws, stepName(QT_TRANSLATE_NOOP("TableChangeCommands", "连续登记呼叫器")),
        [&ws, options] { return LearnCallersContinuously(ws, options); }, std::move(done));
}

ContinuousLearnResult ContinuousLearnCommand::run(Workspace& ws,
                                                  const ContinuousLearnOptions& options) {
    return recorded<ContinuousLearnCommand>(
        ws, stepName(QT_TRANSLATE_NOOP("TableChangeCommands", "连续登记呼叫器")),
        [&] { return LearnCallersContinuously(ws, options); });
}

bool DeleteCallerCommand::run(Workspace& ws, int row) {
    return recorded<DeleteCallerCommand>(
        ws, stepName(QT_TRANSLATE_NOOP("TableChangeCommands", "删除选中呼叫器")),
        [&] { return DeleteCaller(ws, row); });
}

bool DeleteAllCallersCommand::run(Workspace& ws) {
    return recorded<DeleteAllCallersCommand>(
        ws, stepName(QT_TRANSLATE_NOOP("TableChangeCommands", "删除全部呼叫器")),
        [&] { return DeleteAllCallers(ws); });
}

bool StoreEditedRowsCommand::run(Workspace& ws) {
    return recorded<StoreEditedRowsCommand>(
        ws, stepName(QT_TRANSLATE_NOOP("TableChangeCommands", "保存表格中的修改")),
        [&] { return StoreEditedRows(ws); });
}

bool UndoTableChange(Workspace& ws) {
    if (!ws.undoStack.canUndo()) return false;
    // index() is the place of the next redo, so the step to undo lies one below: with three steps
    // done it is 3, and the step is command 2. It is fetched before undo() moves the index.
    TableChangeCommand* command = commandAt(ws, ws.undoStack.index() - 1);
    ws.undoStack.undo();
    if (!command->failed()) return true;
    // The file is still as after the step: the stack goes back over it without touching it.
    command->skipNext();
    ws.undoStack.redo();
    return false;
}

bool RedoTableChange(Workspace& ws) {
    if (!ws.undoStack.canRedo()) return false;
    // Here index() itself is the step: with one of three steps undone it is 2, and command 2 is
    // redone.
    TableChangeCommand* command = commandAt(ws, ws.undoStack.index());
    ws.undoStack.redo();
    if (!command->failed()) return true;
    // Without the skip, the undo below would try to take back rows that the refused redo never put
    // in.
    command->skipNext();
    ws.undoStack.undo();
    return false;
}

}  // namespace zarvo
