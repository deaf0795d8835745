/*
 * Builds the edit menu and keeps its undo and redo items in step with the workspace's undo stack.
 * The constructor sets the text and enabled state of both items from the stack once, then leaves
 * them to the stack's signals. Choosing either item ends the open cell editor first and does
 * nothing more if that fails.
 */
#include "app/EditCommands.h"

#include "app/GridView.h"
#include "app/SideWindows.h"
#include "operations/TableChangeCommands.h"
#include "operations/Workspace.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace zarvo {

EditCommands::EditCommands(const CommandContext& context, QMenuBar& bar)
    : QObject(&context.window), m_c(context) {
    QMenu* edit = bar.addMenu(tr("编辑(&E)"));
    // A reload puts the grid's edits back; one still open is ended first, so it is kept too.
    QAction* undo = m_c.commands.add(edit, tr("撤销\tCtrl+Z"), CmdUndo, [this] {
        if (m_c.grid.commitOpenEditor()) UndoTableChange(m_c.ws);
    });
    QAction* redo = m_c.commands.add(edit, tr("重做\tCtrl+Y"), CmdRedo, [this] {
        if (m_c.grid.commitOpenEditor()) RedoTableChange(m_c.ws);
    });
    // Each names the step it takes back or does again.
    auto showUndoText = [undo](const QString& step) {
        undo->setText(step.isEmpty() ? tr("撤销\tCtrl+Z") : tr("撤销 %1\tCtrl+Z").arg(step));
    };
    auto showRedoText = [redo](const QString& step) {
        redo->setText(step.isEmpty() ? tr("重做\tCtrl+Y") : tr("重做 %1\tCtrl+Y").arg(step));
    };
    // The stack signals only changes, so its present state is read once by hand; otherwise the
    // items would be wrong until the first change.
    showUndoText(m_c.ws.undoStack.undoText());
    showRedoText(m_c.ws.undoStack.redoText());
    // The action is the connection's context, so the lambda, which holds a plain pointer to it, is
    // not called once the action is gone.
    connect(&m_c.ws.undoStack, &QUndoStack::undoTextChanged, undo, showUndoText);
    connect(&m_c.ws.undoStack, &QUndoStack::redoTextChanged, redo, showRedoText);
    undo->setEnabled(m_c.ws.undoStack.canUndo());
    redo->setEnabled(m_c.ws.undoStack.canRedo());
    connect(&m_c.ws.undoStack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&m_c.ws.undoStack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    edit->addSeparator();
    m_c.commands.add(edit, tr("查找…\tCtrl+F"), CmdFind,
                     [this] { m_c.side.showFind(m_c.ws, m_c.grid); });
}

}  // namespace zarvo
