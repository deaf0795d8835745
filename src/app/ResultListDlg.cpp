/*
 * Builds a dialog with a summary label, a list and a close button, and stores each line's grid row
 * in its item so that activating the line can report it.
 */
#include "app/ResultListDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarvo {

ResultListDlg::ResultListDlg(const QString& title, const QString& summary, const QStringList& lines,
                             QWidget* parent, const std::vector<int>& rows)
    : QDialog(parent) {
    setWindowTitle(title);
    m_summary = new QLabel(summary, this);
    m_list = new QListWidget(this);
    m_list->addItems(lines);
    // Lines beyond the end of rows get -1: three lines with rows {4} store 4, -1 and -1.
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setData(Qt::UserRole, i < int(rows.size()) ? rows[size_t(i)] : -1);
    // Double-click and Enter alike.
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = item->data(Qt::UserRole).toInt();
        // Lines that stand for no grid row stay silent.
        if (row >= 0) Q_EMIT rowChosen(row);
    });
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("关闭"));
    // Close has the reject role, so the box emits rejected and not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(640, 360);
}

QStringList ResultListDlg::lines() const {
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i) out << m_list->item(i)->text();
    return out;
}

}  // namespace zarvo
