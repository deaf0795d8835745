/*
 * Writes the progress of a transfer to the console each time the workspace emits transferChanged.
 * The style passed to the constructor decides which of the two printing methods is connected, if
 * any, so an object never mixes both.
 */
#include "cli/TransferLine.h"

#include "operations/TransferStatus.h"
#include "operations/Workspace.h"

namespace zarvo::cli {

namespace {
constexpr qint64 kLineIntervalMs = 1000;
}

ProgressStyle progressStyle(bool outTerminal, bool errTerminal, bool asked) {
    if (outTerminal) return ProgressStyle::InPlace;
    if (asked || errTerminal) return ProgressStyle::Lines;
    return ProgressStyle::None;
}

TransferLine::TransferLine(Workspace& ws, QTextStream& out, QTextStream& err, ProgressStyle style)
    : m_ws(ws), m_out(out), m_err(err) {
    switch (style) {
        case ProgressStyle::InPlace:
            connect(&ws, &Workspace::transferChanged, this, &TransferLine::redraw);
            break;
        case ProgressStyle::Lines:
            connect(&ws, &Workspace::transferChanged, this, &TransferLine::print);
            break;
        case ProgressStyle::None:
            break;
    }
}

void TransferLine::redraw(const TransferStatus& status) {
    // After a line of 30 characters, a text of 24 is followed by 6 spaces.
    const QString text = transferText(status);
    // Spaces cover what is left of a longer previous line.
    m_out << '\r' << text
          << QString(std::max<qsizetype>(0, m_shown - text.size()), QLatin1Char(' '));
    m_shown = text.size();
    if (!status.running) {
        m_out << '\n';
        m_shown = 0;
    }
    m_out.flush();
}

void TransferLine::print(const TransferStatus& status) {
    const qint64 now = m_ws.clock.nowMs();
    // After a line at 5000 ms, one at 5999 is dropped and one at 6000 printed. The final status
    // skips this wait, and the -1 set after it makes the next transfer print at once.
    const bool due = m_printedMs < 0 || now - m_printedMs >= kLineIntervalMs;
    if (status.running && !due) return;
    m_err << transferText(status) << '\n';
    m_err.flush();
    m_printedMs = status.running ? now : -1;
}

}  // namespace zarvo::cli
