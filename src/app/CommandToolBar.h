#pragma once

#include "app/CommandTable.h"

#include <QToolBar>

#include <initializer_list>

namespace zarvo {

class Settings;

// The toolbar under the menu bar: the commands an installer uses most, each the very action of
// the window's CommandTable (a menu item's or a button's), so that it is enabled, named and run
// as it is there. Shown or hidden through the main window's context menu (its toggle action),
// the choice kept in the profile.
class CommandToolBar : public QToolBar {
    Q_OBJECT
public:
    // Command 0 in `commands` is a separator.
    CommandToolBar(const CommandTable& table, std::initializer_list<int> commands, QWidget* parent);

    // Whether the profile has the toolbar shown (the default) or hidden.
    static bool shownInProfile(Settings& settings);
    static bool writeShown(Settings& settings, bool shown);
};

}  // namespace zarvo
