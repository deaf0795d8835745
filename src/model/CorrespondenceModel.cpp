/*
 * Presents the correspondence grid to Qt's views as a flat table of texts with a blue or red
 * marker per row. Callers address cells by GridColumn, counted from 1, while Qt's indexes count
 * from 0, so each crossing between the two shifts by one. The user's edits arrive through setData,
 * which applies the rules and then writes through setCell; loads replace or append whole rows
 * without them. m_cells and m_markers run in parallel and must keep the same length.
 */
#include "model/CorrespondenceModel.h"

#include "model/GridRules.h"

#include <QSize>

namespace zarvo {

CorrespondenceModel::CorrespondenceModel(QObject* parent) : QAbstractTableModel(parent) {}

QStringList CorrespondenceModel::headings() {
    return {QStringLiteral("编号"),     QStringLiteral("特征码"),   QStringLiteral("键值"),
            QStringLiteral("类型"),     QStringLiteral("显示内容"), QStringLiteral("显示方式"),
            QStringLiteral("语音目录"), QStringLiteral("语音文件"), QStringLiteral("取消1"),
            QStringLiteral("取消2"),    QStringLiteral("取消3"),    QStringLiteral("取消4"),
            QStringLiteral("取消5")};
}

// Both flags() and setData() ask this, so a column left out here can neither be opened for editing
// nor written by setData(). setCell() still writes it.
bool CorrespondenceModel::isEditableColumn(int col) {
    switch (col) {
        case ColKey:
        case ColType:
        case ColName:
        case ColDisplay:
        case ColCancel1:
        case ColCancel2:
        case ColCancel3:
        case ColCancel4:
        case ColCancel5:
            return true;
        default:
            return false;
    }
}

// Guards the access m_cells[row][col - 1] used by cell() and setCell(): column 13 becomes array
// index 12, and column 0 is refused because it would become -1.
bool CorrespondenceModel::validCell(int row, int col) const {
    return row >= 0 && row < rows() && col >= ColNumber && col <= ColCancel5;
}

QString CorrespondenceModel::cell(int row, int col) const {
    return validCell(row, col) ? m_cells[row][col - 1] : QString();
}

void CorrespondenceModel::setCell(int row, int col, const QString& text) {
    // An unchanged text returns before the signal, so views are not told of a change that did not
    // happen.
    if (!validCell(row, col) || m_cells[row][col - 1] == text) return;
    m_cells[row][col - 1] = text;
    const QModelIndex i = index(row, col - 1);
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

void CorrespondenceModel::clearRows() {
    setRows({}, {});
}

void CorrespondenceModel::setRows(std::vector<RowCells> cells, std::vector<int> markers) {
    beginResetModel();
    m_cells = std::move(cells);
    m_markers = std::move(markers);
    // Markers are fitted to the rows before the reset ends, because views may read them from then
    // on. Missing ones become 0, surplus ones are cut and nonzero ones become 1: {2, 0} for three
    // rows gives {1, 0, 0}. data() uses the marker as an index into the two icons, so no other
    // value may remain.
    m_markers.resize(m_cells.size(), 0);
    for (int& m : m_markers) m = m ? 1 : 0;
    endResetModel();
    // The old selection named a row that is gone.
    setSelectedRow(-1);
}

void CorrespondenceModel::appendRow(const RowCells& cells, int marker) {
    // Qt wants the range announced before the data grows. The first and last index are both the
    // current row count, which is the index the new row will get, and both vectors must have grown
    // before endInsertRows().
    beginInsertRows({}, rows(), rows());
    m_cells.push_back(cells);
    m_markers.push_back(marker ? 1 : 0);
    endInsertRows();
}

int CorrespondenceModel::marker(int row) const {
    return row >= 0 && row < rows() ? m_markers[row] : 0;
}

void CorrespondenceModel::setEditorItems(const QStringList& displayItems,
                                         const QStringList& cancelItems) {
    m_displayItems = displayItems;
    m_cancelItems = cancelItems;
    Q_EMIT editorItemsChanged();
}

QStringList CorrespondenceModel::keyItems() {
    QStringList items;
    for (int k = 1; k <= 9; ++k) items << QString::number(k);
    return items;
}

QStringList CorrespondenceModel::typeItems() {
    return {kTypeCall, kTypeCancelOwn, kTypeCancelOthers, QString()};
}

QStringList CorrespondenceModel::displayModeItems() {
    return {QStringLiteral("静止"), QStringLiteral("闪烁"), QString()};
}

QStringList CorrespondenceModel::editorItems(int col) const {
    switch (col) {
        case ColKey:
            return keyItems();
        case ColType:
            return typeItems();
        case ColName:
            return m_displayItems;
        case ColDisplay:
            return displayModeItems();
        case ColCancel1:
        case ColCancel2:
        case ColCancel3:
        case ColCancel4:
        case ColCancel5:
            return m_cancelItems;
        default:
            return {};
    }
}

void CorrespondenceModel::setSelectedRow(int row) {
    // Folding all out-of-range rows into -1 first means that listeners get either a valid row or
    // -1, and that clearing an empty selection twice sends nothing.
    if (row < 0 || row >= rows()) row = -1;
    if (row == m_selectedRow) return;
    m_selectedRow = row;
    Q_EMIT selectedRowChanged(row);
}

// Empties the cells directly and then sends one signal for the whole range, instead of one for
// each of up to nine cells. The picked type itself is not written here; that is left to setData()
// when the edit ends. An empty type counts as a type other than a call and empties the row too.
void CorrespondenceModel::comboPickNotice(int row, int col, const QString& text, int item) {
    Q_UNUSED(item);
    if (col != ColType || row < 0 || row >= rows() || text == kTypeCall) return;
    bool changed = false;
    for (int c = ColName; c <= ColCancel5; ++c) {
        QString& cellText = m_cells[row][c - 1];
        changed = changed || !cellText.isEmpty();
        cellText.clear();
    }
    if (changed) {
        Q_EMIT dataChanged(index(row, ColName - 1), index(row, ColCancel5 - 1),
                           {Qt::DisplayRole, Qt::EditRole});
    }
}

void CorrespondenceModel::setMarkerIcons(const QIcon& blue, const QIcon& red) {
    m_markerIcons = {blue, red};
    // Only the marker column's decoration is announced. The row test keeps an empty grid from
    // announcing a range that ends at row -1.
    if (rows() > 0) Q_EMIT dataChanged(index(0, 0), index(rows() - 1, 0), {Qt::DecorationRole});
}

int CorrespondenceModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children, so both counts are 0
    // below one.
    return parent.isValid() ? 0 : rows();
}

int CorrespondenceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kGridColumnCount;
}

QVariant CorrespondenceModel::data(const QModelIndex& index, int role) const {
    // Indexes of another model, out of range or with a parent stop here, so the row and column
    // used below are known to exist.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int col = index.column() + 1;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return cell(index.row(), col);
        case MarkerRole:
            return col == ColNumber ? QVariant(marker(index.row())) : QVariant();
        case Qt::DecorationRole: {
            if (col != ColNumber) return {};
            // Relies on markers being stored as 0 or 1 only, since the array holds exactly two
            // icons.
            const QIcon& icon = m_markerIcons[marker(index.row())];
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        default:
            return {};
    }
}

bool CorrespondenceModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const int row = index.row();
    const int col = index.column() + 1;
    if (!isEditableColumn(col)) return false;
    const QString text = value.toString();
    // The rule judges a change only: leaving the editor with the old text is always accepted.
    if (text == cell(row, col)) return true;
    // The null pointer drops the reason, so the view learns of a refusal only through the false
    // result.
    if (col == ColName && !acceptDisplayText(text, nullptr)) return false;
    setCell(row, col, text);
    return true;
}

Qt::ItemFlags CorrespondenceModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isEditableColumn(index.column() + 1)) f |= Qt::ItemIsEditable;
    return f;
}

QVariant CorrespondenceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headings and sections out of range go to the base class, which numbers from 1 by
    // default. The same test keeps at(section) below within the 13 headings.
    if (orientation != Qt::Horizontal || section < 0 || section >= kGridColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
        case Qt::DisplayRole:
            return headings().at(section);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return {};
    }
}

}  // namespace zarvo
