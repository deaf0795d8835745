#include "app/FindDlg.h"

#include "app/GridFilter.h"
#include "app/GridView.h"
#include "model/GridSearch.h"
#include "operations/RowClick.h"
#include "operations/Workspace.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarvo {

FindDlg::FindDlg(Workspace& ws, GridView& grid, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_filter(new GridFilter(grid, ws.table, this)) {
    setWindowTitle(tr("查找"));
    setModal(false);

    m_text = new QLineEdit(this);
    m_text->setPlaceholderText(tr("特征码或显示内容"));
    m_text->setClearButtonEnabled(true);
    m_find = new QPushButton(tr("查找下一个"), this);
    m_find->setDefault(true);
    m_filterBox = new QCheckBox(tr("只显示匹配的行"), this);
    m_status = new QLabel(this);

    auto* line = new QHBoxLayout;
    line->addWidget(m_text, 1);
    line->addWidget(m_find);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(line);
    layout->addWidget(m_filterBox);
    layout->addWidget(m_status);
    resize(340, sizeHint().height());

    connect(m_find, &QPushButton::clicked, this, &FindDlg::findNext);
    connect(m_text, &QLineEdit::textChanged, this, &FindDlg::applyFilter);
    connect(m_filterBox, &QCheckBox::toggled, this, &FindDlg::applyFilter);
    // Reloads after learn, set, delete and undo change the rows shown.
    connect(&m_ws.table, &CorrespondenceTable::reset, this, &FindDlg::applyFilter);
    // Rows that arrive (a file read in steps) are matched by the filter as they come; the
    // count follows them.
    connect(&m_ws.table, &CorrespondenceTable::appended, this, &FindDlg::showCount);
}

void FindDlg::focusText() {
    m_text->setFocus();
    m_text->selectAll();
}

void FindDlg::findNext() {
    const QString text = m_text->text().trimmed();
    if (text.isEmpty()) return;
    // A row not read yet would count as not found.
    if (!m_ws.wholeTableReady()) return;
    const int row = findNextRow(m_ws.table, m_ws.table.selectedRow(), text);
    if (row < 0) {
        m_status->setText(tr("找不到“%1”").arg(text));
        return;
    }
    m_status->clear();
    m_ws.table.setSelectedRow(row);
    // The voice slots follow the row, as after a click on it.
    GridClicked(m_ws);
}

void FindDlg::applyFilter() {
    if (!isVisible()) return;
    const bool on = m_filterBox->isChecked() && !m_text->text().trimmed().isEmpty();
    m_filter->setText(on ? m_text->text() : QString());
    if (on)
        showCount();
    else
        m_status->clear();
}

void FindDlg::showCount() {
    if (!isVisible() || !m_filter->narrowing()) return;
    m_status->setText(tr("显示 %1 / %n 行", nullptr, m_ws.table.rows()).arg(m_filter->shownRows()));
}

void FindDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    applyFilter();
}

void FindDlg::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Every row comes back once the window is gone.
    m_filter->setText(QString());
    m_status->clear();
}

}  // namespace zarvo
