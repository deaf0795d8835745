#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace zarvo {

// Grid columns as the table operations number them; model column index = GridColumn - 1.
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
inline constexpr std::array<int, kGridColumnCount> kColumnWidths = {50, 80, 55, 80, 80, 80, 80,
                                                                    80, 55, 55, 55, 55, 55};

inline const QString kTypeCall = QStringLiteral("呼叫");
inline const QString kTypeCancelOwn = QStringLiteral("取消自身");
inline const QString kTypeCancelOthers = QStringLiteral("取消其他");

// The correspondence grid's rows: the cells as text, the caller-group marker of each row, the
// item lists of the drop-down editors and the selected row. Edits stay here until the selected
// row is written to the store; the next load replaces everything.
class CorrespondenceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using RowCells = std::array<QString, kGridColumnCount>;

    // The group marker of the "编号" cell: 0 (blue) or 1 (red).
    static constexpr int MarkerRole = Qt::UserRole + 1;

    explicit CorrespondenceModel(QObject* parent = nullptr);

    static QStringList headings();
    static bool isEditableColumn(int col);  // col = GridColumn

    // Cells by GridColumn. Out of range reads "" and writes nothing. setCell is the system's
    // write: it applies no rule.
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);

    void clearRows();
    // Replaces all rows at once (one model reset, whatever the count). A missing marker is 0.
    void setRows(std::vector<RowCells> cells, std::vector<int> markers);
    void appendRow(const RowCells& cells, int marker);
    int rows() const { return static_cast<int>(m_cells.size()); }
    int marker(int row) const;

    // The item lists of the display-text editor and of the five cancel editors, as the last
    // load built them; at set-up each holds one empty item.
    QStringList displayTextItems() const { return m_displayItems; }
    QStringList cancelItems() const { return m_cancelItems; }
    void setEditorItems(const QStringList& displayItems, const QStringList& cancelItems);

    // The fixed drop-down lists.
    static QStringList keyItems();          // "1".."9"
    static QStringList typeItems();         // "呼叫","取消自身","取消其他",""
    static QStringList displayModeItems();  // "静止","闪烁",""
    // The item list of a column's drop-down editor, empty for columns without one.
    QStringList editorItems(int col) const;

    int selectedRow() const { return m_selectedRow; }
    void setSelectedRow(int row);  // -1 (or out of range) = none

    // Type rule, at the moment an item is picked in a drop-down editor (before the edit ends):
    // a type other than "呼叫" empties columns 5 to 13 of the row. Other columns are ignored.
    void comboPickNotice(int row, int col, const QString& text, int item);

    // The two marker icons (blue, red); without them the "编号" cell has no decoration.
    void setMarkerIcons(const QIcon& blue, const QIcon& red);

    // QAbstractItemModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // EditRole on an editable column: the user's accepted edit. Column 5 refuses (false, cell
    // unchanged) a changed text that acceptDisplayText() refuses; the caller shows the message.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void selectedRowChanged(int row);
    void editorItemsChanged();

private:
    bool validCell(int row, int col) const;

    std::vector<RowCells> m_cells;
    std::vector<int> m_markers;
    QStringList m_displayItems{QString()};
    QStringList m_cancelItems{QString()};
    int m_selectedRow = -1;
    std::array<QIcon, 2> m_markerIcons;
};

}  // namespace zarvo
