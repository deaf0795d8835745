#include "app/GridFilter.h"

#include "app/GridView.h"

#include "model/CorrespondenceTable.h"
#include "model/GridSearch.h"

namespace zarvo {

GridFilter::GridFilter(GridView& view, const CorrespondenceTable& table, QObject* parent)
    : QObject(parent), m_view(view), m_table(table) {
    // The view's model tells of the changes after the view has taken them in, so the rows to
    // hide are there by then; a reset forgets which rows were hidden. Rows that arrive (a
    // file's next step, a learned caller) are matched alone: the others keep their state.
    QAbstractItemModel* model = m_view.model();
    connect(model, &QAbstractItemModel::modelReset, this, &GridFilter::apply);
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                if (m_narrowing) applyToRows(first, last);
            });
    // An edit changes its own rows only.
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                if (m_narrowing) applyToRows(topLeft.row(), bottomRight.row());
            });
}

void GridFilter::setText(const QString& text) {
    m_text = text;
    apply();
}

int GridFilter::shownRows() const {
    int shown = 0;
    for (int r = 0; r < m_table.rows(); ++r) shown += m_view.isRowHidden(r) ? 0 : 1;
    return shown;
}

void GridFilter::apply() {
    // Without a text nothing is hidden, now or before: nothing to change.
    const bool narrowing = !m_text.trimmed().isEmpty();
    if (!narrowing && !m_narrowing) return;
    m_narrowing = narrowing;
    applyToRows(0, m_table.rows() - 1);
}

void GridFilter::applyToRows(int first, int last) {
    if (m_narrowing) {
        m_view.setRowsHidden(first, last,
                             [this](int r) { return !rowMatches(m_table.row(r), m_text); });
    } else {
        m_view.setRowsHidden(first, last, [](int) { return false; });
    }
    // A row hidden now leaves the selection, so a command over the selected rows never reaches
    // it.
    m_view.deselectHiddenRows();
}

}  // namespace zarvo
