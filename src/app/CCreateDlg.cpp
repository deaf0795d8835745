/*
 * Shows existing names in a list above a name box and leaves the decisions to a CreateDialogLogic.
 * The box's text lives both in m_edit and in the logic, so the handlers first push the edit's
 * text, let the logic act and then pull its text back. askName() wraps a whole run and returns the
 * logic's name only if the dialog was accepted.
 */
#include "app/CCreateDlg.h"

#include "operations/CreateDialogLogic.h"
#include "operations/Workspace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarvo {

std::optional<QString> CCreateDlg::askName(Workspace& ws, NameChoice::Mode mode, QWidget* parent) {
    // Declared before the dialog so that it outlives it: the dialog keeps a reference, and the
    // name is read after exec().
    CreateDialogLogic logic(mode, ws.programFolder, ws.prompter, &ws.store);
    CCreateDlg dlg(logic, parent);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return logic.name();
}

CCreateDlg::CCreateDlg(CreateDialogLogic& logic, QWidget* parent)
    : QDialog(parent), m_logic(logic), m_list(new QListWidget(this)), m_edit(new QLineEdit(this)) {
    setObjectName(QStringLiteral("173"));
    // Has to come before the title, items and name box are read, since it is what lists the names.
    m_logic.start();
    setWindowTitle(m_logic.title());

    // An icon view of texts only, as the desktop list showed the names.
    m_list->setObjectName(QStringLiteral("1046"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setFlow(QListView::LeftToRight);
    m_list->setWrapping(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setSpacing(6);
    m_list->setIconSize(QSize(0, 0));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->addItems(m_logic.items());
    m_edit->setObjectName(QStringLiteral("1047"));
    m_edit->setText(m_logic.nameBox());

    auto* ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CCreateDlg::accept);
    connect(m_list, &QListWidget::itemClicked, this, &CCreateDlg::itemClicked);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CCreateDlg::itemDoubleClicked);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(tr("文件名称:"), this));
    nameRow->addWidget(m_edit, 1);
    nameRow->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("已存在的文件:"), this));
    layout->addWidget(m_list, 1);
    layout->addLayout(nameRow);
    resize(420, 300);
    m_edit->setFocus();
}

void CCreateDlg::itemClicked(QListWidgetItem* item) {
    m_logic.setNameBox(m_edit->text());
    m_logic.itemClicked(m_list->row(item));
    m_edit->setText(m_logic.nameBox());
}

void CCreateDlg::itemDoubleClicked(QListWidgetItem* item) {
    // Takes over the clicked name first, so that accept() confirms this item and not older text in
    // the box.
    itemClicked(item);
    accept();
}

void CCreateDlg::accept() {
    m_logic.setNameBox(m_edit->text());
    if (m_logic.confirm()) {
        QDialog::accept();
        return;
    }
    // After a refusal the dialog stays open, and the box shows the text the logic now holds.
    m_edit->setText(m_logic.nameBox());
    m_edit->setFocus();
}

}  // namespace zarvo
