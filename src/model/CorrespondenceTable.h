#pragma once

#include "model/GridRows.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <unordered_map>
#include <vector>

namespace zarvo {

// The grid's columns, numbered from 1 as the window shows them. The view and the printed table
// go by these; the operations use the named fields of GridRow.
enum GridColumn {
    ColNumber = 1,
    ColCode,
    ColKey,
    ColType,
    ColName,
    ColDisplay,
    ColFolder,
    ColMp3Name,
    ColCancel1,
    ColCancel2,
    ColCancel3,
    ColCancel4,
    ColCancel5
};

inline constexpr int kGridColumnCount = 13;

// The rows of the open configuration file as the user edits them, with the grid's rules, the
// item lists of the drop-down editors and the selected row. Edits stay here until a row is
// written to the store; the next load replaces everything. The table keeps each changed row as
// the load gave it, so it knows which rows the user has changed since. It knows no widget: the
// window's item model adapts it to the view, and the command line edits it directly. The rows
// are packed (GridRows), so a big file costs little beyond its distinct texts.
class CorrespondenceTable : public QObject {
    Q_OBJECT
public:
    explicit CorrespondenceTable(QObject* parent = nullptr);

    // The column names of the table files (CSV heading row), always Chinese.
    static QStringList headings();
    // The same names in the program's language, for the grid's column headings.
    static QStringList shownHeadings();
    static bool isEditableColumn(int col);  // col = GridColumn

    int rows() const { return m_rows.size(); }
    bool validRow(int row) const { return row >= 0 && row < rows(); }
    // row must be valid.
    GridRow row(int row) const { return m_rows.row(row); }
    // A cell's text by GridColumn ("编号" counts from 1); "" out of range.
    QString cell(int row, int col) const;
    int marker(int row) const;

    // A load: replaces all rows at once (one reset, whatever the count), forgets the selection
    // and counts no row as edited. Markers are taken as 0 or 1.
    void setRows(const std::vector<GridRow>& rows);
    void setRows(GridRows rows);
    void clearRows();
    // The next rows of a load that arrives in steps, added at the end with their markers (0 or
    // 1): the rows before them, their edits and the selection stay as they are.
    void appendRows(const std::vector<RelationRow>& rows, const std::vector<int>& markers);

    // One row changed by the user and not yet stored: the caller code and the key it was
    // loaded with, and the row as it stands.
    struct RowEdit {
        QString code, loadedKey;
        GridRow edited;
        bool operator==(const RowEdit&) const = default;
    };
    // Rows the user has changed since the load, in table order: a row counts while it differs
    // from what the load (or the last markStored) gave it, so an edit undone by hand is none.
    std::vector<int> editedRows() const;
    bool hasEditedRows() const;
    std::vector<RowEdit> unstoredEdits() const;
    // The row as it stands is now what the store holds: no longer edited.
    void markStored(int row);
    // After a reload: puts each edit back onto the reloaded row with the same caller code and
    // loaded key, which stays counted as edited; the reloaded row keeps its group marker. Edits
    // whose row is gone are dropped. Returns how many came back.
    int restoreEdits(const std::vector<RowEdit>& edits);

    // The user's edits of one cell, with the grid's rules. Each returns false (nothing changed)
    // for a row out of range.
    // The key rule (storedKey): a key in either case is stored upper case; a text that is no
    // key is refused, unless it is the row's key as it stands.
    bool setKey(int row, const QString& key);
    // The type rule: a type other than "呼叫" empties the row's display text, display mode,
    // voice folder, voice file and cancel targets.
    bool setType(int row, const QString& type);
    // The rule alone, as the grid applies it the moment a type is picked, before the edit ends.
    void applyTypeRule(int row, const QString& pickedType);
    // The display-text rule: a changed text of more than four GBK bytes, or one GBK cannot
    // encode, is refused with *message set. Leaving the old text in place is always accepted.
    bool setName(int row, const QString& text, QString* message = nullptr);
    bool setDisplayMode(int row, const QString& mode);
    bool setCancel(int row, int index, const QString& target);  // index 0..4
    // An edit by GridColumn, routed to the setters above; false for a read-only column.
    bool setEditableCell(int row, int col, const QString& text, QString* message = nullptr);

    // Replaces one row as it stands, with no rule: the system's own write, no user edit.
    void replaceRow(int row, const GridRow& replacement);

    // The item lists of the display-text editor and of the five cancel editors, as the last
    // load built them; at set-up each holds one empty item.
    QStringList displayTextItems() const { return m_displayItems; }
    QStringList cancelItems() const { return m_cancelItems; }
    void setEditorItems(const QStringList& displayItems, const QStringList& cancelItems);
    static QStringList keyItems();  // "1".."9"
    // The item list of a column's drop-down editor, empty for columns without one.
    QStringList editorItems(int col) const;
    // The same for the editor of one row's cell: the key editor of a row whose key is not among
    // keyItems() lists that key first.
    QStringList editorItems(int row, int col) const;

    // The row the window has selected; -1 for none (or out of range).
    int selectedRow() const { return m_selectedRow; }
    void setSelectedRow(int row);

    // First row of caller code, -1 when none.
    int findCaller(const QString& code) const;
    bool hasKey(const QString& code, const QString& key) const;

    // The voice number of a call row: counted from the nearest row, seen from the bottom, that
    // already has a voice file name; the row index itself when none has.
    int voiceNumber(int row) const;

Q_SIGNALS:
    void aboutToReset();
    void reset();
    // appendRows: rows first..last are about to be added / have been added.
    void aboutToAppend(int first, int last);
    void appended();
    // Columns firstCol..lastCol (GridColumn) of row changed.
    void cellsChanged(int row, int firstCol, int lastCol);
    void selectedRowChanged(int row);
    void editorItemsChanged();

private:
    bool setField(int row, int col, const QString& text);
    // Keeps row as the load gave it, before its first change.
    void keepLoaded(int row);
    const GridRows::Packed& loaded(int row) const;

    GridRows m_rows;
    // The rows changed since the load (or their markStored), as the load gave them.
    std::unordered_map<int, GridRows::Packed> m_loaded;
    QStringList m_displayItems{QString()};
    QStringList m_cancelItems{QString()};
    int m_selectedRow = -1;
};

}  // namespace zarvo
