#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zarvo {

class Workspace;
struct LearnedCaller;
struct ContinuousLearnResult;

// 连续登记呼叫器: learns callers one after another into the open file until 停止 or Escape,
// listing each press at once with a running count. It shows no message box: the list tells
// every outcome, and why a run ended.
class ContinuousLearnDlg : public QDialog {
    Q_OBJECT
public:
    explicit ContinuousLearnDlg(Workspace& ws, QWidget* parent = nullptr);

    QComboBox* keyCountBox() const { return m_keyCount; }
    QLineEdit* namesEdit() const { return m_names; }
    QListWidget* list() const { return m_list; }
    QLabel* countLabel() const { return m_count; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* stopButton() const { return m_stop; }
    bool running() const { return m_running; }

    // Runs until stopped; returns when the run has ended.
    void start();
    // Asks a run to end before its next wait for a press.
    void stop();
    // Escape: stops a run, closes the window otherwise.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showCaller(const LearnedCaller& caller);
    // The run's end: its result listed, the buttons as before.
    void finished(const ContinuousLearnResult& result);
    void updateButtons();

    Workspace& m_ws;
    QComboBox* m_keyCount = nullptr;
    QLineEdit* m_names = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    bool m_running = false;
    bool m_stopAsked = false;
    bool m_closeAfterRun = false;
    int m_callers = 0;
};

}  // namespace zarvo
