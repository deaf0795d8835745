#pragma once

#include "common/SystemParameters.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTimeEdit;

namespace zarvo {

class Clock;
class Prompter;
class Settings;

// Dialog 181 "系统参数设置": edits the host display's working parameters in the profile. The
// values are read and written by ParameterProfile and checked by ParameterFields; the dialog
// only shows them and reports the first failing edit. The clock gives the display time when
// the profile holds none.
class CBaseSetDlg : public QDialog {
    Q_OBJECT
public:
    CBaseSetDlg(Settings& settings, Prompter& prompter, Clock& clock, QWidget* parent = nullptr);

    // Edits 1058..1061 by control identifier, nullptr for another one.
    QLineEdit* edit(int controlId) const;
    QRadioButton* mp3Radio() const { return m_mp3; }
    QRadioButton* chimeRadio() const { return m_chime; }
    QTimeEdit* timePicker() const { return m_time; }
    // "写入前备份主机数据": the profile's BACKUPHOST, written only when changed.
    QCheckBox* backupBox() const { return m_backup; }

    void accept() override;

private:
    Settings& m_settings;
    Prompter& m_prompter;
    SystemParameters m_params;
    std::array<QLineEdit*, 4> m_edits{};
    QRadioButton* m_mp3;
    QRadioButton* m_chime;
    QTimeEdit* m_time;
    QCheckBox* m_backup;
};

}  // namespace zarvo
