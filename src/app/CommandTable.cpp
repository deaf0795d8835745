#include "app/CommandTable.h"

#include "operations/Workspace.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include <utility>

namespace zarvo {

namespace {

// The commands that work on every row of the open file: while its rows are still being read,
// they say so and do nothing.
bool needsWholeTable(int command) {
    switch (command) {
        case CmdSave:
        case CmdSaveAs:
        case CmdExportTable:
        case CmdPrintSheet:
        case CmdFind:
        case CmdSetSelectedRows:
        case CmdDownloadTable:
        case CmdCheckTable:
        case CmdCompareWithHost:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool CommandTable::mayRun(Workspace& ws, int command) {
    return !needsWholeTable(command) || ws.wholeTableReady();
}

QAction* CommandTable::add(QMenu* menu, const QString& text, int command,
                           std::function<void()> handler) {
    QAction* a = menu != nullptr ? menu->addAction(text) : new QAction(text, &m_window);
    a->setData(command);
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        a->setShortcut(QKeySequence(text.mid(tab + 1), QKeySequence::PortableText));
        a->setShortcutContext(Qt::WindowShortcut);
    }
    QObject::connect(a, &QAction::triggered, a, [this, command, handler = std::move(handler)] {
        if (!m_ws.working() && mayRun(m_ws, command)) handler();
    });
    m_actions.insert(command, a);
    return a;
}

}  // namespace zarvo
