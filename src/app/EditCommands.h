#pragma once

#include "app/CommandTable.h"

#include <QObject>

class QMenuBar;

namespace zarvo {

// The 编辑 menu: undo and redo of the table's changes, and 查找 in the grid.
class EditCommands : public QObject {
    Q_OBJECT
public:
    EditCommands(const CommandContext& context, QMenuBar& bar);

private:
    CommandContext m_c;
};

}  // namespace zarvo
