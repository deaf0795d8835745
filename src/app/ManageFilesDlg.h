#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QListWidget;
class QPushButton;

namespace zarvo {

class Workspace;

// 管理配置文件: the configuration files of the store in a list, with 重命名…, 复制… and 删除 for
// the one selected. The changes and their checks are the operations' (ConfigFileManagement);
// the dialog asks for the new name, forwards the click and lists the files again.
class ManageFilesDlg : public QDialog {
    Q_OBJECT
public:
    explicit ManageFilesDlg(Workspace& ws, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QPushButton* renameButton() const { return m_rename; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* removeButton() const { return m_remove; }

    // Lists the files again, keeping name selected when it is there.
    void refresh(const QString& name = {});

    // Asks the new name of a rename (copy false) or a copy of name; nothing when cancelled.
    // An input dialog unless replaced (the tests answer it themselves).
    std::function<std::optional<QString>(const QString& name, bool copy)> askNewName;

private:
    QString selected() const;
    void renameOrCopy(bool copy);
    void remove();
    void updateButtons();

    Workspace& m_ws;
    QListWidget* m_list;
    QPushButton* m_rename;
    QPushButton* m_copy;
    QPushButton* m_remove;
};

}  // namespace zarvo
