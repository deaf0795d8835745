#include "app/CommandToolBar.h"

#include "common/Settings.h"
#include "common/SettingsKeys.h"

#include <QAction>

namespace zarvo {

namespace {
// The words of a command without its keys (after the tab) and its "…": the button's tip.
QString tipOf(const QString& text) {
    QString tip = text.section(QLatin1Char('\t'), 0, 0);
    tip.remove(QStringLiteral("…"));
    return tip.remove(QLatin1Char('&')).trimmed();
}
}  // namespace

CommandToolBar::CommandToolBar(const CommandTable& table, std::initializer_list<int> commands,
                               QWidget* parent)
    : QToolBar(tr("工具栏"), parent) {
    setObjectName(QStringLiteral("toolBar"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(20, 20));
    for (int command : commands) {
        if (command == 0) {
            addSeparator();
            continue;
        }
        QAction* a = table.action(command);
        if (a == nullptr) continue;
        addAction(a);
        // A step's name in 撤销's text reaches the tip too.
        auto followText = [a] {
            const QString tip = tipOf(a->text());
            if (a->toolTip() != tip) a->setToolTip(tip);
        };
        followText();
        connect(a, &QAction::changed, this, followText);
    }
}

bool CommandToolBar::shownInProfile(Settings& settings) {
    return settings.readInt(keys::kZarvo, keys::kToolBar, 1) != 0;
}

bool CommandToolBar::writeShown(Settings& settings, bool shown) {
    return settings.writeInt(keys::kZarvo, keys::kToolBar, shown ? 1 : 0);
}

}  // namespace zarvo
