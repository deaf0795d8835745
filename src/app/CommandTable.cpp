#include "app/CommandTable.h"

#include "operations/Workspace.h"

#include <QAction>
#include <QActionGroup>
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

CommandTable::CommandTable(Workspace& ws, QWidget& window)
    : m_ws(ws), m_window(window), m_hostJobGroup(new QActionGroup(&window)) {
    // A group only for its enabled state: a disabled group disables its actions, which keep
    // their own state for when it is enabled again.
    m_hostJobGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
}

bool CommandTable::availableDuringHostJob(int command) {
    switch (command) {
        case CmdFind:
        case CmdHelp:
        case CmdAbout:
        case CmdExit:
        case CmdSearchResult:
        case CmdCheckTable:
        case CmdExportTable:
        case CmdPrintSheet:
        case CmdSaveSupportLog:
        case CmdLanguageAuto:
        case CmdLanguageChinese:
        case CmdLanguageEnglish:
            return true;
        default:
            return false;
    }
}

void CommandTable::setHostJobRunning(bool running) {
    m_hostJobGroup->setEnabled(!running);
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
    if (!availableDuringHostJob(command)) m_hostJobGroup->addAction(a);
    m_actions.insert(command, a);
    return a;
}

}  // namespace zarvo
