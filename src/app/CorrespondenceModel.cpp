/*
 * Presents the correspondence table to Qt's item views without copying its cells: data() reads the
 * table at each request and setData() hands an edit on to it. The table's signals become the
 * model's own notices, in pairs around a reset or an append, so that the views stay in step. Row
 * numbers are the same on both sides, but the table counts columns from 1, so one is added on the
 * way in and taken off on the way back.
 */
#include "app/CorrespondenceModel.h"

namespace zarvo {

CorrespondenceModel::CorrespondenceModel(CorrespondenceTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table) {
    connect(&m_table, &CorrespondenceTable::aboutToReset, this,
            &CorrespondenceModel::beginResetModel);
    connect(&m_table, &CorrespondenceTable::reset, this, &CorrespondenceModel::endResetModel);
    // Qt wants this notice before the row count grows, and endInsertRows() after it. Both ends are
    // inclusive: 10 and 14 announce five rows.
    connect(&m_table, &CorrespondenceTable::aboutToAppend, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(&m_table, &CorrespondenceTable::appended, this, &CorrespondenceModel::endInsertRows);
    connect(&m_table, &CorrespondenceTable::cellsChanged, this,
            [this](int row, int firstCol, int lastCol) {
                // The table's columns 5 to 7, for example, are reported as model columns 4 to 6.
                Q_EMIT dataChanged(index(row, firstCol - 1), index(row, lastCol - 1),
                                   {Qt::DisplayRole, Qt::EditRole});
            });
}

void CorrespondenceModel::setMarkerIcons(const QIcon& blue, const QIcon& red) {
    m_markerIcons = {blue, red};
    const int rows = m_table.rows();
    // An empty table has no valid index to report, hence the test for rows.
    if (rows > 0) Q_EMIT dataChanged(index(0, 0), index(rows - 1, 0), {Qt::DecorationRole});
}

void CorrespondenceModel::comboPickNotice(int row, int col, const QString& text, int item) {
    Q_UNUSED(item);
    if (col == ColType) m_table.applyTypeRule(row, text);
}

int CorrespondenceModel::rowCount(const QModelIndex& parent) const {
    // The model is flat: a cell has no children, so a valid parent has neither rows nor columns.
    return parent.isValid() ? 0 : m_table.rows();
}

int CorrespondenceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kGridColumnCount;
}

QVariant CorrespondenceModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int col = index.column() + 1;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return m_table.cell(index.row(), col);
        case MarkerRole:
            return col == ColNumber ? QVariant(m_table.marker(index.row())) : QVariant();
        case Qt::DecorationRole: {
            if (col != ColNumber) return {};
            // The marker is used directly as an index into the two icons, so it must be 0 or 1.
            const QIcon& icon = m_markerIcons[static_cast<size_t>(m_table.marker(index.row()))];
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
    // No dataChanged is emitted here; the views hear of a change through the table's cellsChanged,
    // connected in the constructor.
    return m_table.setEditableCell(index.row(), index.column() + 1, value.toString());
}

Qt::ItemFlags CorrespondenceModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (CorrespondenceTable::isEditableColumn(index.column() + 1)) f |= Qt::ItemIsEditable;
    return f;
}

QVariant CorrespondenceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headings go to the base class, which numbers them from 1. The range test also keeps at()
    // below within the list.
    if (orientation != Qt::Horizontal || section < 0 || section >= kGridColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
        case Qt::DisplayRole:
            return CorrespondenceTable::shownHeadings().at(section);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return {};
    }
}

}  // namespace zarvo
