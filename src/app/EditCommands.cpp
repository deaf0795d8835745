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
    undo->setEnabled(m_c.ws.undoStack.canUndo());
    redo->setEnabled(m_c.ws.undoStack.canRedo());
    connect(&m_c.ws.undoStack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&m_c.ws.undoStack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    edit->addSeparator();
    m_c.commands.add(edit, tr("查找…\tCtrl+F"), CmdFind,
                     [this] { m_c.side.showFind(m_c.ws, m_c.grid); });
}

}  // namespace zarvo
