#pragma once

#include "operations/SelectedRowsSetter.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zarvo {

class FilePicker;

// 设置所选行: the fields that 设置所选行 gives every selected row. Each field starts as
// "(不变)"; a voice slot is set only when its box is ticked (ticked and empty clears it), and the
// name sequence only when its box is ticked. The dialog only gathers the edit; the window runs
// it (SetSelectedRows).
class SetRowsDlg : public QDialog {
    Q_OBJECT
public:
    SetRowsDlg(int rowCount, const QStringList& cancelItems, FilePicker& files,
               QWidget* parent = nullptr);

    RowsEdit edit() const;

    QComboBox* typeBox() const { return m_type; }
    QComboBox* modeBox() const { return m_mode; }
    QComboBox* cancelBox(int index) const { return m_cancels[static_cast<size_t>(index)]; }
    QCheckBox* voiceCheck(int slot) const { return m_voiceChecks[static_cast<size_t>(slot)]; }
    QLineEdit* voiceEdit(int slot) const { return m_voiceEdits[static_cast<size_t>(slot)]; }
    QCheckBox* namesCheck() const { return m_namesCheck; }
    QLineEdit* namesEdit() const { return m_names; }
    QPushButton* okButton() const { return m_ok; }

private:
    QComboBox* unchangedBox(const QStringList& items);

    FilePicker& m_files;
    QComboBox* m_type = nullptr;
    QComboBox* m_mode = nullptr;
    std::array<QComboBox*, 5> m_cancels{};
    std::array<QCheckBox*, VoiceSlots::kCount> m_voiceChecks{};
    std::array<QLineEdit*, VoiceSlots::kCount> m_voiceEdits{};
    QCheckBox* m_namesCheck = nullptr;
    QLineEdit* m_names = nullptr;
    QPushButton* m_ok = nullptr;
};

}  // namespace zarvo
