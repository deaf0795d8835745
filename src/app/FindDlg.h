#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarvo {

class GridFilter;
class GridView;
class Workspace;

// 编辑 → 查找 (Ctrl+F): finds a caller code or a display text in the grid and selects the row,
// as a click on it would; with 只显示匹配的行 the grid shows only the rows that match while the
// window is open. A window beside the main window that stays open while the grid is used.
class FindDlg : public QDialog {
    Q_OBJECT
public:
    FindDlg(Workspace& ws, GridView& grid, QWidget* parent = nullptr);

    QLineEdit* textEdit() const { return m_text; }
    QCheckBox* filterBox() const { return m_filterBox; }
    QPushButton* findButton() const { return m_find; }
    QLabel* statusLabel() const { return m_status; }
    GridFilter& filter() const { return *m_filter; }

    // Puts the cursor into the text, its text selected, so that typing replaces it.
    void focusText();
    // Selects the next row that matches the text, after the selected one.
    void findNext();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void applyFilter();
    // How many rows the filter shows, while it narrows.
    void showCount();

    Workspace& m_ws;
    GridFilter* m_filter = nullptr;
    QLineEdit* m_text = nullptr;
    QCheckBox* m_filterBox = nullptr;
    QPushButton* m_find = nullptr;
    QLabel* m_status = nullptr;
};

}  // namespace zarvo
