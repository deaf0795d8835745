#pragma once

#include "model/CorrespondenceTable.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <array>

namespace zarvo {

// Widths of the grid's columns in pixels, by column index.
inline constexpr std::array<int, kGridColumnCount> kColumnWidths = {50, 80, 55, 80, 80, 80, 80,
                                                                    80, 55, 55, 55, 55, 55};

// The correspondence table as the grid view sees it: column index = GridColumn - 1. Every edit
// goes to the table, which applies the grid's rules; the model only forwards its changes.
class CorrespondenceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The group marker of the "编号" cell: 0 (blue) or 1 (red).
    static constexpr int MarkerRole = Qt::UserRole + 1;

    explicit CorrespondenceModel(CorrespondenceTable& table, QObject* parent = nullptr);

    CorrespondenceTable& table() const { return m_table; }

    // The two marker icons (blue, red); without them the "编号" cell has no decoration.
    void setMarkerIcons(const QIcon& blue, const QIcon& red);

    // An item picked in a drop-down editor, before the edit ends: a picked type applies the
    // type rule at once. Picks in other columns change nothing.
    void comboPickNotice(int row, int col, const QString& text, int item);

    // QAbstractItemModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // EditRole on an editable column: the user's accepted edit. Column 5 refuses (false, cell
    // unchanged) a changed text the display-text rule refuses; the caller shows the message.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    CorrespondenceTable& m_table;
    std::array<QIcon, 2> m_markerIcons;
};

}  // namespace zarvo
