#pragma once

#include <QGroupBox>

#include <array>

class QComboBox;
class QPushButton;

namespace zarvo {

class CommandTable;
class GridView;
class SlotButton;
class Workspace;

// The group of the correspondence table: the grid with its menu, the key count, 获取特征码,
// 设置对应关系 and 重置语音文件, and the voice slots.
class TableGroup : public QGroupBox {
    Q_OBJECT
public:
    TableGroup(Workspace& ws, QWidget* parent);

    GridView& grid() const { return *m_grid; }
    // 获取特征码 and 设置对应关系 as commands of the window (CmdLearnCaller, CmdSetCorrespondence):
    // each clicks its button, and is enabled when the button is.
    void addCommands(CommandTable& commands);
    // The top of the key count and the voice slots, in the coordinates of `to`.
    int slotsTop(const QWidget* to) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* buildKeys();
    QWidget* buildSlots();
    void showSlotCaption(int index, const QString& text);
    void onGridRightClicked(const QPoint& globalPos);
    // 设置所选行… of the grid's menu: the dialog, then the edit over the selected rows.
    void setSelectedRows();
    void onSetCorrespondence();
    void onSlotMenu(int index, const QPoint& globalPos);
    void writeKeyCount();

    Workspace& m_ws;
    GridView* m_grid = nullptr;
    QComboBox* m_keyCount = nullptr;
    QPushButton* m_learn = nullptr;
    QPushButton* m_set = nullptr;
    QWidget* m_slotGroup = nullptr;
    std::array<SlotButton*, 9> m_slotButtons{};
};

}  // namespace zarvo
