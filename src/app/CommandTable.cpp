#include "app/CommandTable.h"

#include "operations/Workspace.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include <utility>

namespace zarvo {

QAction* CommandTable::add(QMenu* menu, const QString& text, int command,
                           std::function<void()> handler) {
    QAction* a = menu != nullptr ? menu->addAction(text) : new QAction(text, &m_window);
    a->setData(command);
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        a->setShortcut(QKeySequence(text.mid(tab + 1), QKeySequence::PortableText));
        a->setShortcutContext(Qt::WindowShortcut);
    }
    QObject::connect(a, &QAction::triggered, a, [this, handler = std::move(handler)] {
        if (!m_ws.working()) handler();
    });
    m_actions.insert(command, a);
    return a;
}

}  // namespace zarvo
