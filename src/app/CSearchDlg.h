#pragma once

#include "app/ControlIds.h"

#include <QDialog>

#include <array>

class QLineEdit;

namespace zarvo {

class Settings;

// Dialog 178 "搜索频率": the stored result of the last frequency search, read from the profile
// each time the window is created.
class CSearchDlg : public QDialog {
    Q_OBJECT
public:
    CSearchDlg(Settings& settings, QWidget* parent = nullptr);

    // Edits 1052 (PINLV), 1054 (CDC1), 1057 (CDC2), 1055 (CTC1), 1056 (CTC2, hidden).
    QString text(int editId) const;
    QLineEdit* edit(int editId) const;

private:
    static constexpr std::array<int, 5> kEditIds{ids::kFrequencyField, ids::kCdc1Field,
                                                 ids::kCdc2Field, ids::kCtc1Field, ids::kCtc2Field};
    std::array<QLineEdit*, 5> m_edits{};
};

}  // namespace zarvo
