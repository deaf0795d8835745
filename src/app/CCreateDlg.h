#pragma once

#include "model/NameChoice.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace zarvo {

class CreateDialogLogic;
class Workspace;

// Dialog 173, the name dialog of New, Open and the backup upload: the existing configuration
// names and a name box. The listing and every check belong to CreateDialogLogic; this widget
// shows them and forwards clicks and "确定".
class CCreateDlg : public QDialog {
    Q_OBJECT
public:
    // Starts the logic (opens its connection and lists the names).
    CCreateDlg(CreateDialogLogic& logic, QWidget* parent = nullptr);

    // Asks for a configuration name: a new one (Mode::New) or one of those the store holds
    // (Mode::Open); nothing when the dialog is cancelled.
    static std::optional<QString> askName(Workspace& ws, NameChoice::Mode mode, QWidget* parent);

    QListWidget* list() const { return m_list; }
    QLineEdit* nameEdit() const { return m_edit; }

    void accept() override;

private:
    void itemClicked(QListWidgetItem* item);
    void itemDoubleClicked(QListWidgetItem* item);

    CreateDialogLogic& m_logic;
    QListWidget* m_list;
    QLineEdit* m_edit;
};

}  // namespace zarvo
