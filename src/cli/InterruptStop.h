#pragma once

#include <QObject>

namespace zarvo {
class Workspace;
struct TransferStatus;
}  // namespace zarvo

namespace zarvo::cli {

// Ctrl+C while a transfer runs asks it to stop after the current frame, as the window's 取消
// button does; a second Ctrl+C ends the program as usual. Outside a transfer Ctrl+C keeps its
// ordinary meaning.
class InterruptStop : public QObject {
    Q_OBJECT
public:
    explicit InterruptStop(Workspace& ws);
    ~InterruptStop() override;

    // For a command that runs until Ctrl+C (a continuous learn): between arm() and disarm()
    // Ctrl+C asks the workspace to stop, as during a transfer.
    void arm();
    void disarm();

private:
    void follow(const TransferStatus& status);

    Workspace& m_ws;
    bool m_armed = false;
};

}  // namespace zarvo::cli
