#pragma once

#include <QStyledItemDelegate>

class QComboBox;

namespace zarvo {

class Prompter;

// The drop-down editors of the correspondence grid.
//
// Columns with a fixed or name list get a drop-down list (a non-editable QComboBox); the
// display-text column gets a drop-down with typing (an editable one). The moment the user
// picks an item, before the edit ends, comboPickNotice() carries row, column, text and item
// number. Enter, Tab and focus loss end an edit with acceptance, Escape without; an editor the
// user did not change leaves the cell alone. The display-text rule refuses a changed text the
// host cannot show; its message comes once the editor has closed, so a modal box never pulls
// the focus from an editor that is still committing.
class ComboDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ComboDelegate(Prompter& prompter, QObject* parent = nullptr);

    // Drop the list down as soon as a list editor opens (the grid kit of the desktop did).
    void setAutoPopup(bool on) { m_autoPopup = on; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // A refusal whose message has not come yet: shows it now and is true; the message then
    // comes only this once. False when there is none.
    bool reportPendingRefusal();

Q_SIGNALS:
    // ComboPickNotice; col is the grid column (1..13).
    void comboPickNotice(int row, int col, const QString& text, int item) const;

private:
    void watchPicks(QComboBox* combo, const QPersistentModelIndex& index) const;

    Prompter& m_prompter;
    bool m_autoPopup = true;
    mutable bool m_refusalPending = false;
};

}  // namespace zarvo
