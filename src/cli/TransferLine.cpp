#include "cli/TransferLine.h"

#include "operations/TransferStatus.h"
#include "operations/Workspace.h"

namespace zarvo::cli {

TransferLine::TransferLine(Workspace& ws, QTextStream& out, bool terminal) : m_out(out) {
    if (terminal) connect(&ws, &Workspace::transferChanged, this, &TransferLine::show);
}

void TransferLine::show(const TransferStatus& status) {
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

}  // namespace zarvo::cli
