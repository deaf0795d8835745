#pragma once

#include <QObject>
#include <QTextStream>

namespace zarvo {
class Workspace;
struct TransferStatus;
}  // namespace zarvo

namespace zarvo::cli {

// How a run shows the figures of a running transfer.
enum class ProgressStyle {
    None,     // not at all: piped output holds the messages alone
    InPlace,  // one line on standard output that the terminal redraws in place
    Lines,    // plain lines on standard error, at most one a second, and the last one
};

// InPlace when standard output is a terminal; Lines when they are asked for (--progress) or
// when standard error is a terminal but standard output is not (its output piped on);
// otherwise None.
ProgressStyle progressStyle(bool outTerminal, bool errTerminal, bool asked);

// The figures of a running transfer (percentage, frames, time left) in the chosen style; the
// line is closed when the transfer ends.
class TransferLine : public QObject {
    Q_OBJECT
public:
    TransferLine(Workspace& ws, QTextStream& out, QTextStream& err, ProgressStyle style);

private:
    void redraw(const TransferStatus& status);
    void print(const TransferStatus& status);

    Workspace& m_ws;
    QTextStream& m_out;
    QTextStream& m_err;
    qsizetype m_shown = 0;    // characters of the redrawn line on screen
    qint64 m_printedMs = -1;  // when the last plain line was printed; -1: none in this transfer
};

}  // namespace zarvo::cli
