#include "app/CErrorDlg.h"

#include "model/MissingVoiceList.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace zarvo {

namespace {
// The list marks a clicked row by its background colour; a selection highlight over it would
// hide exactly that, so rows are drawn without one.
class PlainRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    }
};
}  // namespace

CErrorDlg::CErrorDlg(MissingVoiceList& list, QWidget* parent)
    : QDialog(parent), m_list(list), m_view(new QTableView(this)) {
    setObjectName(QStringLiteral("177"));
    setWindowTitle(tr("无法找到的语音文件列表"));
    setModal(false);

    m_view->setObjectName(QStringLiteral("1046"));
    m_view->setModel(&m_list);
    m_view->setItemDelegate(new PlainRowDelegate(m_view));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setShowGrid(true);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setSectionsMovable(true);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_view);
    resize(640, 260);

    connect(m_view, &QTableView::clicked, this, [this] {
        const QModelIndexList rows = m_view->selectionModel()->selectedRows();
        m_list.rowClicked(rows.isEmpty() ? -1 : rows.constFirst().row());
    });
    connect(m_view, &QTableView::activated, this, [this](const QModelIndex& index) {
        const int row = m_list.gridRow(index.row());
        if (row >= 0) Q_EMIT rowChosen(row);
    });
    // The list changes by one reset per load; the columns are fitted then, once. A click only
    // recolours rows, which leaves the widths as they are.
    connect(&m_list, &QAbstractItemModel::modelReset, this, &CErrorDlg::fitColumns);
    fitColumns();
}

void CErrorDlg::fitColumns() {
    // Contents and heading both count: resizeColumnToContents takes the larger.
    for (int c = 0; c < m_list.columnCount(); ++c) m_view->resizeColumnToContents(c);
}

void CErrorDlg::closeEvent(QCloseEvent* event) {
    event->accept();
    m_list.userClosed();
}

}  // namespace zarvo
