/*
 * Shows the correspondence table as a grid and keeps two selections in step: the view's own and
 * the table's single selected row. A change in the table comes in through showModelSelection, a
 * change in the view through selectionChanged, and m_syncing is set while one side writes to the
 * other so that the echo stops there. Hidden rows are kept out of both: the view's selection drops
 * them, and forgetHiddenSelectedRow moves the table's row off them. The code also hides rows in
 * bulk, sizes columns, ends an open edit and restores the place after a reload.
 */
#include "app/GridView.h"

#include "app/ComboDelegate.h"
#include "app/CorrespondenceModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace zarvo {

GridView::GridView(CorrespondenceTable& table, Prompter& prompter, QWidget* parent)
    : QTableView(parent),
      m_model(new CorrespondenceModel(table, this)),
      m_delegate(new ComboDelegate(prompter, this)) {
    // The model comes first: the header has no sections to size before it, and the selection model
    // is created with it.
    setModel(m_model);
    setItemDelegate(m_delegate);
    connect(m_delegate, &ComboDelegate::comboPickNotice, m_model,
            &CorrespondenceModel::comboPickNotice);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setShowGrid(true);
    setWordWrap(false);
    setAlternatingRowColors(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A font 15 pixels high gives qRound(18.0) + 2 = 20 pixels for a row.
    const int rowHeight = qRound(fontMetrics().height() * 1.2) + 2;
    verticalHeader()->setMinimumSectionSize(rowHeight);
    verticalHeader()->setDefaultSectionSize(rowHeight);

    QHeaderView* header = horizontalHeader();
    header->setSectionsMovable(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(false);
    for (int c = 0; c < kGridColumnCount; ++c) setColumnWidth(c, kColumnWidths[c]);
    setIconSize(QSize(16, 16));

    connect(&m_model->table(), &CorrespondenceTable::selectedRowChanged, this,
            &GridView::showModelSelection);
    // Connected after setModel: Qt calls slots in the order of their connection, so the view has
    // taken the reset in before these run.
    connect(m_model, &QAbstractItemModel::modelReset, this, &GridView::showModelSelection);
    connect(m_model, &QAbstractItemModel::modelReset, this, &GridView::fitNumberColumn);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &GridView::fitNumberColumn);
}

// Only ever widens the column: a width that is already enough stays, also when the table has
// become shorter. An empty table has no number to measure.
void GridView::fitNumberColumn() {
    const int rows = m_model->rowCount();
    if (rows <= 0) return;
    // The last row has the most digits; the widest digit stands in for each of them, so any
    // number of that length fits. One row is measured, whatever the table's size.
    const QModelIndex last = m_model->index(rows - 1, 0);
    const QString number = last.data().toString();
    const QFontMetrics fm = fontMetrics();
    // If the last number is 111 and measures 21 pixels where 888 measures 24, slack is 3. The
    // lower bound of 0 covers a font in which another digit is wider than the 8.
    const int slack = std::max(0, fm.horizontalAdvance(QString(number.size(), QLatin1Char('8'))) -
                                      fm.horizontalAdvance(number));
    // The grid line takes one pixel of the section, as in QTableView::sizeHintForColumn.
    const int gridLine = showGrid() ? 1 : 0;
    const int needed = sizeHintForIndex(last).width() + slack + gridLine;
    // With a default of 50 and a need of 44, a column at 45 is left alone and one at 30 goes to
    // 50, not just to 44.
    if (columnWidth(0) < needed) setColumnWidth(0, std::max(kColumnWidths[0], needed));
}

int GridView::firstSelectedRow() const {
    const std::vector<int> rows = selectedRowIndexes();
    return rows.empty() ? -1 : rows.front();
}

std::vector<int> GridView::selectedRowIndexes() const {
    std::vector<int> rows;
    if (selectionModel() == nullptr) return rows;
    // With nothing hidden no row has to be looked up. The test counts between setRowsHidden and
    // deselectHiddenRows, while rows just hidden are still in the selection model.
    const bool someHidden = verticalHeader()->hiddenSectionCount() > 0;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        if (!someHidden || !isRowHidden(i.row())) rows.push_back(i.row());
    // The selection model may give the rows in the order they were picked, such as 7 before 2;
    // firstSelectedRow takes the front one as the lowest.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QItemSelection GridView::hiddenRowsOf(const QItemSelection& selection) const {
    QItemSelection hidden;
    if (verticalHeader()->hiddenSectionCount() == 0) return hidden;
    const int lastColumn = m_model->columnCount() - 1;
    for (const QItemSelectionRange& range : selection) {
        int start = -1;
        // Runs one row past the range so that a run of hidden rows reaching the bottom is closed
        // too. For the range 2..6 with 3, 4 and 6 hidden, row 5 closes 3..4 and the extra step at
        // 7 closes 6..6.
        for (int r = range.top(); r <= range.bottom() + 1; ++r) {
            const bool isHidden = r <= range.bottom() && isRowHidden(r);
            if (isHidden && start < 0) start = r;
            if (!isHidden && start >= 0) {
                hidden.select(m_model->index(start, 0), m_model->index(r - 1, lastColumn));
                start = -1;
            }
        }
    }
    return hidden;
}

void GridView::deselectHiddenRows() {
    if (selectionModel() == nullptr) return;
    const QItemSelection hidden = hiddenRowsOf(selectionModel()->selection());
    if (!hidden.isEmpty())
        selectionModel()->select(hidden, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    // The deselection above normally tells the table through selectionChanged. This covers a
    // hidden table row that the view did not have selected; it gives way to the lowest row still
    // selected, or to -1.
    forgetHiddenSelectedRow(firstSelectedRow());
}

bool GridView::forgetHiddenSelectedRow(int instead) {
    // The table's selected row is what 设置对应关系 and 删除选中呼叫器 work on: a row the user
    // cannot see is never it.
    CorrespondenceTable& table = m_model->table();
    if (table.selectedRow() < 0 || !isRowHidden(table.selectedRow())) return false;
    // The flag keeps showModelSelection from running in the middle of the write. Its former value
    // is put back, not false, so that a call made during a sync leaves the sync on.
    const bool syncing = m_syncing;
    m_syncing = true;
    table.setSelectedRow(instead);
    m_syncing = syncing;
    return true;
}

// Leaves the selection as it is: whoever hides rows calls deselectHiddenRows afterwards, as
// GridFilter does.
void GridView::setRowsHidden(int first, int last, const std::function<bool(int row)>& hide) {
    QHeaderView* header = verticalHeader();
    // With its updates off the header does not look up the position of each section it
    // hides to repaint it, and with its signals blocked the view is not told of each row.
    const bool headerUpdates = header->updatesEnabled();
    header->setUpdatesEnabled(false);
    const bool headerSignalsBlocked = header->blockSignals(true);
    // The range is cut to the rows the header has, so 0..-1 from an empty table does nothing.
    for (int r = std::max(first, 0); r <= last && r < header->count(); ++r)
        setRowHidden(r, hide(r));
    header->blockSignals(headerSignalsBlocked);
    header->setUpdatesEnabled(headerUpdates);
    // The view heard nothing of the changes while the signals were blocked, so its scroll bars and
    // its picture are brought up to date here.
    updateGeometries();
    viewport()->update();
}

bool GridView::commitOpenEditor() {
    if (state() == QAbstractItemView::EditingState) {
        if (QWidget* editor = indexWidget(currentIndex())) {
            // The text has to be committed before closeEditor lets the editor go.
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    return !m_delegate->reportPendingRefusal();
}

// Widths go by the model's column index, not by the place on screen, so columns the user has
// dragged elsewhere keep their own width.
std::vector<int> GridView::columnWidths() const {
    std::vector<int> widths;
    for (int c = 0; c < m_model->columnCount(); ++c) widths.push_back(columnWidth(c));
    return widths;
}

void GridView::setColumnWidths(const std::vector<int>& widths) {
    if (static_cast<int>(widths.size()) != m_model->columnCount()) return;
    for (int c = 0; c < m_model->columnCount(); ++c)
        setColumnWidth(c, widths[static_cast<size_t>(c)]);
}

GridView::Place GridView::place() const {
    return {selectedRowIndexes(),
            QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value())};
}

void GridView::restorePlace(const Place& place) {
    // Carries out a layout still waiting after the reload. Without it the scroll bars could have
    // their old ranges and cut off the values set below.
    executeDelayedItemsLayout();
    QItemSelection selection;
    const int lastColumn = m_model->columnCount() - 1;
    for (int r : place.rows)
        if (r >= 0 && r < m_model->rowCount() && !isRowHidden(r))
            selection.select(m_model->index(r, 0), m_model->index(r, lastColumn));
    if (!selection.isEmpty()) {
        const QModelIndex first = selection.first().topLeft();
        // NoUpdate moves the current cell without selecting it; the whole selection is then
        // replaced in one step, and selectionChanged gives the table its lowest row. For rows 2, 5
        // and 9 with 2 hidden, that is 5.
        selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        selectionModel()->select(selection,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Comes last, because changing the current cell can scroll the view.
    horizontalScrollBar()->setValue(place.scroll.x());
    verticalScrollBar()->setValue(place.scroll.y());
}

void GridView::selectAll() {
    if (m_selectAllGuard && !m_selectAllGuard()) return;
    QTableView::selectAll();
}

void GridView::showModelSelection() {
    if (m_syncing) return;
    // A reload, or a command, may select a row the filter hides (the row learned or set last):
    // then no row is selected.
    forgetHiddenSelectedRow(-1);
    const int row = m_model->table().selectedRow();
    // A multiple selection survives when the table agrees with its lowest row: with 3, 5 and 8
    // selected, a table row of 3 changes nothing, while 5 leaves only row 5 selected.
    if (row == firstSelectedRow()) return;
    m_syncing = true;
    if (row < 0) {
        clearSelection();
    } else {
        const QModelIndex index = m_model->index(row, 0);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        selectionModel()->select(index,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    }
    m_syncing = false;
}

void GridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    // A range over hidden rows (Shift+click across them, Ctrl+A) keeps its shown rows only; the
    // deselection comes back here and tells the table.
    const QItemSelection hidden = hiddenRowsOf(selected);
    if (!hidden.isEmpty()) {
        // For a range 2..6 with row 4 hidden, this takes 4 out, and the nested call finds no
        // hidden row and passes 2 to the table.
        selectionModel()->select(hidden, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        return;
    }
    if (m_syncing) return;
    m_syncing = true;
    // The table holds one row only: the lowest of those selected, or -1 when none is left.
    m_model->table().setSelectedRow(firstSelectedRow());
    m_syncing = false;
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) Q_EMIT gridClicked();
}

void GridView::contextMenuEvent(QContextMenuEvent* event) {
    Q_EMIT rightClicked(event->globalPos());
    // Accepted so that the event does not travel on to the parent widget.
    event->accept();
}

}  // namespace zarvo
