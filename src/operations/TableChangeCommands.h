#pragma once

#include "operations/ContinuousLearning.h"
#include "operations/SelectedRowsSetter.h"
#include "operations/TableChange.h"

#include <QUndoCommand>

#include <functional>

namespace zarvo {

class Workspace;

// A change to the open file on the workspace's undo stack (Workspace::undoStack). The change
// has been made by the time the command is pushed, so the push's own redo does nothing; later
// redos and undos put the recorded rows and voice files back (TableChange).
class TableChangeCommand : public QUndoCommand {
public:
    TableChangeCommand(Workspace& ws, TableChange change, const QString& text);

    void undo() override;
    void redo() override;

    // Whether the last undo or redo was refused: the file is then as it was before the call.
    bool failed() const { return m_failed; }
    // The next undo or redo only moves the stack: the file is already in that state.
    void skipNext() { m_skip = true; }

    const TableChange& change() const { return m_change; }

private:
    Workspace& m_ws;
    TableChange m_change;
    bool m_skip = true;
    bool m_failed = false;
};

// 设置对应关系 (button 1026) on a row.
class SetCorrespondenceCommand final : public TableChangeCommand {
public:
    using TableChangeCommand::TableChangeCommand;
    // SetCorrespondence, pushed onto the undo stack when it changed the file.
    static bool run(Workspace& ws, int row);
};

// 设置所选行: one edit over several rows, one step.
class SetSelectedRowsCommand final : public TableChangeCommand {
public:
    using TableChangeCommand::TableChangeCommand;
    // SetSelectedRows, pushed onto the undo stack when it changed the file.
    static bool run(Workspace& ws, const std::vector<int>& rows, const RowsEdit& edit);
};

// The keys of one caller learned (button 1066).
class LearnCallerCommand final : public TableChangeCommand {
public:
    using TableChangeCommand::TableChangeCommand;
    // LearnCaller, pushed onto the undo stack when it changed the file.
    static int run(Workspace& ws);
    // run() as a host job (Workspace::runHostJob): done gets LearnCaller's result once the job
    // has ended and the step is pushed. False, and nothing runs, while another operation runs.
    static bool start(Workspace& ws, std::function<void(int)> done = {});
};

// A continuous learning run, every caller of it in one step.
class ContinuousLearnCommand final : public TableChangeCommand {
public:
    using TableChangeCommand::TableChangeCommand;
    // LearnCallersContinuously, pushed onto the undo stack when it changed the file.
    static ContinuousLearnResult run(Workspace& ws, const ContinuousLearnOptions& options);
    // run() as a host job, as LearnCallerCommand::start.
    static bool start(Workspace& ws, const ContinuousLearnOptions& options,
                      std::function<void(const ContinuousLearnResult&)> done);
};

// Every key of one caller deleted (command 32820).
class DeleteCallerCommand final : public TableChangeCommand {
public:
    using TableChangeCommand::TableChangeCommand;
    // DeleteCaller, pushed onto the undo stack when it changed the file.
    static bool run(Workspace& ws, int row);
};

// Every row of the file deleted (command 32821).
class DeleteAllCallersCommand final : public TableChangeCommand {
public:
    using TableChangeCommand::TableChangeCommand;
    // DeleteAllCallers, pushed onto the undo stack when it changed the file.
    static bool run(Workspace& ws);
};

// The grid's unstored edits stored before the grid is thrown away (SettleUnstoredEdits): the
// switch that follows may still be refused, and the file stay current.
class StoreEditedRowsCommand final : public TableChangeCommand {
public:
    using TableChangeCommand::TableChangeCommand;
    // StoreEditedRows, pushed onto the undo stack when it changed the file.
    static bool run(Workspace& ws);
};

// 撤销 / 重做: undoes or redoes one step of the undo stack and reloads the table, keeping its
// unstored edits. False when there is no step, a host operation runs, or the store or a voice
// file refused (the cause has been shown; the step stays where it was, to be tried again).
bool UndoTableChange(Workspace& ws);
bool RedoTableChange(Workspace& ws);

}  // namespace zarvo
