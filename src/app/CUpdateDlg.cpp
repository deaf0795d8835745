/*
 * Lets the user name an upgrade file by typing a path or picking one, and holds the choice in
 * m_path, apart from the edit's text. Typing and browse() each update m_path; the upgrade button
 * only closes the dialog as accepted, leaving the caller to read path().
 */
#include "app/CUpdateDlg.h"

#include "common/FilePicker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zarvo {

// The picker is kept by reference, so it must outlive the dialog.
CUpdateDlg::CUpdateDlg(FilePicker& files, QWidget* parent) : QDialog(parent), m_files(files) {
    setObjectName(QStringLiteral("183"));
    setWindowTitle(tr("升级程序"));

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("1071"));
    m_edit->setMinimumWidth(280);
    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_browse->setObjectName(QStringLiteral("1072"));
    m_browse->setAutoDefault(false);
    m_browse->setFixedWidth(32);
    m_upgrade = new QPushButton(tr("升级"), this);
    m_upgrade->setObjectName(QStringLiteral("1"));
    // Enter in the edit presses this button, since the other two give up auto-default.
    m_upgrade->setDefault(true);
    auto* cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("2"));
    cancel->setAutoDefault(false);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(tr("升级程序路径:"), this));
    pathRow->addWidget(m_edit, 1);
    pathRow->addWidget(m_browse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_upgrade);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pathRow);
    layout->addLayout(buttons);

    // A path typed or pasted is the file to send, as one picked with "..." is.
    connect(m_edit, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_path = text.trimmed(); });
    connect(m_browse, &QPushButton::clicked, this, &CUpdateDlg::browse);
    connect(m_upgrade, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CUpdateDlg::browse() {
    const QString chosen = m_files.openFile(tr("升级程序(*.bin)"), QStringLiteral("bin"));
    // Set directly because setText() does not emit textEdited. After picking a.bin and then
    // cancelling, m_path is empty while the edit still shows a.bin; the next keystroke copies the
    // whole edited text back.
    m_path = chosen;
    if (!chosen.isEmpty()) m_edit->setText(chosen);
}

}  // namespace zarvo
