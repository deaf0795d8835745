#pragma once

#include <QDialog>

namespace zarvo {

// Dialog 100: the about box with the maker's information.
class AboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit AboutDlg(QWidget* parent = nullptr);
};

}  // namespace zarvo
