/*
 * Lists the store's file names and turns the three buttons into calls on the workspace. Each
 * change takes the selected name, runs the operation and then rebuilds the list from the store, so
 * the store alone decides what is shown. Which buttons can be pressed depends on the list's
 * current item.
 */
#include "app/ManageFilesDlg.h"

#include "operations/ConfigFileManagement.h"
#include "operations/Workspace.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarvo {

ManageFilesDlg::ManageFilesDlg(Workspace& ws, QWidget* parent)
    : QDialog(parent),
      m_ws(ws),
      m_list(new QListWidget(this)),
      m_rename(new QPushButton(tr("重命名…"), this)),
      m_copy(new QPushButton(tr("复制…"), this)),
      m_remove(new QPushButton(tr("删除"), this)) {
    setWindowTitle(tr("管理配置文件"));
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_rename);
    buttons->addWidget(m_copy);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(m_list, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(close);

    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::currentRowChanged, this, &ManageFilesDlg::updateButtons);
    connect(m_rename, &QPushButton::clicked, this, [this] { renameOrCopy(false); });
    connect(m_copy, &QPushButton::clicked, this, [this] { renameOrCopy(true); });
    connect(m_remove, &QPushButton::clicked, this, &ManageFilesDlg::remove);
    // An accepted empty text is passed on as an empty name, and only Cancel gives nullopt; judging
    // the name is left to the operation.
    askNewName = [this](const QString& name, bool copy) -> std::optional<QString> {
        bool ok = false;
        const QString text =
            QInputDialog::getText(this, copy ? tr("复制配置文件") : tr("重命名配置文件"),
                                  tr("新的文件名称:"), QLineEdit::Normal, name, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
    refresh();
}

void ManageFilesDlg::refresh(const QString& name) {
    m_list->clear();
    m_list->addItems(m_ws.store.ListFileNames());
    const QList<QListWidgetItem*> found = m_list->findItems(name, Qt::MatchExactly);
    // Row -1 clears the current item. It is taken for an empty name and for a name no longer
    // listed, such as a file just removed.
    m_list->setCurrentRow(name.isEmpty() || found.isEmpty() ? -1 : m_list->row(found.first()));
    // Called directly as well, because currentRowChanged is not emitted when the row stays the
    // same, for example -1 before and after.
    updateButtons();
}

QString ManageFilesDlg::selected() const {
    const QListWidgetItem* item = m_list->currentItem();
    return item != nullptr ? item->text() : QString();
}

void ManageFilesDlg::updateButtons() {
    const bool any = m_list->currentItem() != nullptr;
    m_rename->setEnabled(any);
    m_copy->setEnabled(any);
    m_remove->setEnabled(any);
}

void ManageFilesDlg::renameOrCopy(bool copy) {
    const QString name = selected();
    if (name.isEmpty()) return;
    const std::optional<QString> newName = askNewName(name, copy);
    if (!newName) return;
    const bool done =
        copy ? CopyConfigFile(m_ws, name, *newName) : RenameConfigFile(m_ws, name, *newName);
    // After renaming A to B the list selects B; when the operation returns false, A stays
    // selected.
    refresh(done ? *newName : name);
}

void ManageFilesDlg::remove() {
    const QString name = selected();
    if (name.isEmpty()) return;
    // The result is not needed: refresh finds the name again only if the file is still in the
    // store.
    RemoveConfigFile(m_ws, name);
    refresh(name);
}

}  // namespace zarvo
