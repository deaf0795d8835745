/*
 * Shows five values of a stored frequency search in read-only edits, and finds those edits by
 * control number. The constructor reads the settings once, so an open window keeps the values it
 * started with. text() goes through edit(), so both answer from the same array.
 */
#include "app/CSearchDlg.h"

#include "common/Settings.h"
#include "common/SettingsKeys.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zarvo {

CSearchDlg::CSearchDlg(Settings& settings, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("178"));
    setWindowTitle(tr("搜索频率"));
    // Same order as kEditIds, because one index picks the key, the control number and the edit: i
    // = 3 joins kCtc1 to kCtc1Field, laid out in row 3.
    const std::array<QString, 5> names{keys::kPinlv, keys::kCdc1, keys::kCdc2, keys::kCtc1,
                                       keys::kCtc2};
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::number(kEditIds[i]));
        e->setReadOnly(true);
        e->setText(profile::searchText(settings, names[i]));
        m_edits[i] = e;
    }
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("当前频道频率:"), this), 0, 0);
    grid->addWidget(m_edits[0], 0, 1);
    grid->addWidget(new QLabel(tr("当前频道CDC编码:"), this), 1, 0);
    grid->addWidget(m_edits[1], 1, 1);
    grid->addWidget(m_edits[2], 2, 1);
    grid->addWidget(new QLabel(tr("当前频道CTC编码:"), this), 3, 0);
    grid->addWidget(m_edits[3], 3, 1);
    grid->addWidget(m_edits[4], 4, 1);
    // Hidden but filled like the others, so text() still returns its value.
    m_edits[4]->hide();

    auto* quit = new QPushButton(tr("退出搜索"), this);
    quit->setObjectName(QStringLiteral("2"));
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(quit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(row);
    setMinimumWidth(300);
}

QLineEdit* CSearchDlg::edit(int editId) const {
    for (std::size_t i = 0; i < kEditIds.size(); ++i)
        if (kEditIds[i] == editId) return m_edits[i];
    return nullptr;
}

// An unknown number gives an empty string, just as a blank edit does; edit() tells them apart by
// returning null.
QString CSearchDlg::text(int editId) const {
    QLineEdit* e = edit(editId);
    return e != nullptr ? e->text() : QString();
}

}  // namespace zarvo
