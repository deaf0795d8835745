#include "app/ListLogSink.h"

#include <QListWidget>

namespace zarvo {

void ListLogSink::append(const QString& line) {
    if (m_list == nullptr) return;
    // The link ends some lines with "\r\n" as the list box of the desktop showed them; a list
    // item shows one line, so the line break is dropped.
    QString text = line;
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
    m_list->addItem(text);
    // A long transfer logs a line per frame; only the newest lines are kept.
    while (m_list->count() > kMaxLines) delete m_list->takeItem(0);
}

void ListLogSink::selectLast() {
    if (m_list == nullptr || m_list->count() == 0) return;
    m_list->setCurrentRow(m_list->count() - 1);
    m_list->scrollToBottom();
}

}  // namespace zarvo
