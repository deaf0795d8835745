#pragma once

#include "operations/HostPresence.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zarvo {

struct TransferStatus;
class Workspace;

// The row under the preview: the status text, the host's presence (text and picture), the
// progress bar with 取消 while a transfer runs, and the test marker 专.
class StatusRow : public QWidget {
    Q_OBJECT
public:
    StatusRow(Workspace& ws, HostPresence& presence, QWidget* parent);

    QPushButton* stopButton() const { return m_stop; }
    void setMarkerShown(bool shown);
    // A word in the status text, until the preview's state is shown again.
    void showWord(const QString& word);
    // The status text says 正在停止 until the window closes: a stop asked for by closing it
    // waits for the current frame, and a read may take up to 5 s.
    void showStopping();
    // The presence text again, after the hosts or the choice among them changed.
    void showHosts();

private:
    void showPresence(HostPresence::State state);
    void showPresencePicture(int bitmapId);
    void showTransfer(const TransferStatus& status);

    Workspace& m_ws;
    QLabel* m_status = nullptr;
    QLabel* m_presenceText = nullptr;
    QLabel* m_presencePicture = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_stop = nullptr;
    QLabel* m_marker = nullptr;
    bool m_stopping = false;
    HostPresence::State m_state = HostPresence::State::NotFound;
};

}  // namespace zarvo
