#pragma once

#include <QObject>
#include <QTextStream>

namespace zarvo {
class Workspace;
struct TransferStatus;
}  // namespace zarvo

namespace zarvo::cli {

// The figures of a running transfer (percentage, frames, time left) as one line that a
// terminal redraws in place; the line is closed when the transfer ends. Writes nothing when
// the output is not a terminal, so piped output holds the messages alone.
class TransferLine : public QObject {
    Q_OBJECT
public:
    TransferLine(Workspace& ws, QTextStream& out, bool terminal);

private:
    void show(const TransferStatus& status);

    QTextStream& m_out;
    qsizetype m_shown = 0;  // characters of the line on screen
};

}  // namespace zarvo::cli
