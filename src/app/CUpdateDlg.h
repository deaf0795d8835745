#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zarvo {

class FilePicker;

// Dialog 183 "升级程序": picks the firmware file for the upgrade.
class CUpdateDlg : public QDialog {
    Q_OBJECT
public:
    CUpdateDlg(FilePicker& files, QWidget* parent = nullptr);

    // The chosen file: the one last picked with "...", or the path typed into the edit after
    // it; empty when the last file dialog was cancelled, even though the edit still shows the
    // earlier choice.
    QString path() const { return m_path; }

    QLineEdit* pathEdit() const { return m_edit; }
    QPushButton* browseButton() const { return m_browse; }
    QPushButton* upgradeButton() const { return m_upgrade; }

private:
    void browse();

    FilePicker& m_files;
    QString m_path;
    QLineEdit* m_edit;
    QPushButton* m_browse;
    QPushButton* m_upgrade;
};

}  // namespace zarvo
