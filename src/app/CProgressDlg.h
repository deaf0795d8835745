#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zarvo {

// Dialog 179: the frameless window that runs while a frequency search waits for the host.
// "取消搜索" sets the cancel flag and hides the window; the search loop reads the flag.
class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    explicit CProgressDlg(QWidget* parent = nullptr);

    // Shows the window centred over its parent (or the screen) with the flag cleared.
    void start(int maximum);
    void setPosition(int value);
    int cancelFlag() const { return m_cancel; }
    void clearCancelFlag() { m_cancel = 0; }

    QProgressBar* progressBar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Escape must not close the window behind the search loop's back.
    void reject() override {}

private:
    void centre();

    QLabel* m_label;
    QProgressBar* m_bar;
    QPushButton* m_cancelButton;
    int m_cancel = 0;
};

}  // namespace zarvo
