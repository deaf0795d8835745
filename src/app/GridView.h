#pragma once

#include <QTableView>

#include <functional>
#include <utility>
#include <vector>

namespace zarvo {

class ComboDelegate;
class CorrespondenceModel;
class CorrespondenceTable;
class Prompter;

// Grid 1064: the view of the correspondence rows with the grid kit's look (full-row and
// multiple selection, grid lines, movable headers, rows 1.2 times the font) and its drop-down
// editors, over its own item model of the table. The table's selected row and the view's
// selection follow each other.
class GridView : public QTableView {
    Q_OBJECT
public:
    GridView(CorrespondenceTable& table, Prompter& prompter, QWidget* parent = nullptr);

    CorrespondenceModel& gridModel() const { return *m_model; }
    ComboDelegate* comboDelegate() const { return m_delegate; }

    // Lowest selected row, -1 without a selection (the "first selected row").
    int firstSelectedRow() const;
    // Every selected row, in row order. A selection holds the rows shown only: a row the grid
    // hides is never part of it, however it was made (click and Shift+click, Ctrl+A, keys).
    std::vector<int> selectedRowIndexes() const;
    // Takes the rows hidden now out of the selection; for whatever hides rows that may be
    // selected.
    void deselectHiddenRows();
    // When the table's selected row is one the view hides, the table's selected row becomes
    // instead (a row shown, or -1 for none). True when it did.
    bool forgetHiddenSelectedRow(int instead);
    // Hides the rows first..last for which hide(row) is true and shows the others among them,
    // in one pass: the header takes every row's change without laying its sections out again
    // for each, and the view lays itself out once at the end. Hiding rows one by one with
    // setRowHidden costs a pass over every row for each, too slow for a big table.
    void setRowsHidden(int first, int last, const std::function<bool(int row)>& hide);

    // The selected rows and the scrolled place, to be put back after a reload of the same rows
    // (which selects the last row and scrolls to it).
    struct Place {
        std::vector<int> rows;
        QPoint scroll;
    };
    Place place() const;
    // Selects place's rows that the grid has and shows, the first of them the table's selected
    // row, and scrolls back to where the grid was.
    void restorePlace(const Place& place);

    // The widths of the columns in the model's order, as the user left them.
    std::vector<int> columnWidths() const;
    // Sets them; a list that is not one width for each column changes nothing.
    void setColumnWidths(const std::vector<int>& widths);

    // Ends an edit still open in the grid with acceptance, as a click elsewhere does. False when
    // the display-text rule refused the text of that edit or of one just ended whose message
    // has not come yet; the message is shown now.
    bool commitOpenEditor();

    // Asked before Ctrl+A (selectAll) selects every row: false leaves the selection alone.
    void setSelectAllGuard(std::function<bool()> mayRun) { m_selectAllGuard = std::move(mayRun); }

    void selectAll() override;

Q_SIGNALS:
    // NM_CLICK: a left click anywhere in the grid, after the selection followed it.
    void gridClicked();
    // NM_RCLICK, with the pointer's screen position.
    void rightClicked(const QPoint& globalPos);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    void showModelSelection();
    // The hidden rows among those of selection, as whole-row ranges.
    QItemSelection hiddenRowsOf(const QItemSelection& selection) const;
    // Widens the "编号" column when the largest row number and its marker do not fit it.
    void fitNumberColumn();

    CorrespondenceModel* m_model;
    ComboDelegate* m_delegate;
    bool m_syncing = false;
    std::function<bool()> m_selectAllGuard;
};

}  // namespace zarvo
