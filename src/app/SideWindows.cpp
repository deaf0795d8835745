/*
 * Creates, places and replaces the secondary windows of the main window. Each is held through a
 * QPointer, which turns null when its window is destroyed, so such a window is simply made again
 * at the next request. Find, progress and help are made once and reused, while the missing voices
 * and both result windows are built anew for new contents. Lines chosen in the two row lists go to
 * the one callback in m_chooseRow.
 */
#include "app/SideWindows.h"

#include "app/CErrorDlg.h"
#include "app/CProgressDlg.h"
#include "app/CSearchDlg.h"
#include "app/FindDlg.h"
#include "app/HelpWindow.h"
#include "app/ResultListDlg.h"
#include "model/MissingVoiceList.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace zarvo {

SideWindows::SideWindows(QWidget& mainWindow, std::function<QRect()> keepClear)
    : m_main(mainWindow), m_keepClear(std::move(keepClear)) {}

SideWindows::~SideWindows() {
    // The other windows are children and go with the main window; the model this one shows
    // lives on.
    delete m_missing;
}

void SideWindows::placeBeside(QWidget* window) const {
    // The window manager's frame is taken to be the main window's.
    const QScreen* screen = m_main.screen();
    // A hidden main window gives no useful frame to measure, so nothing is placed.
    if (screen == nullptr || !m_main.isVisible()) return;
    const QRect frame = m_main.frameGeometry();
    const QRect inner = m_main.geometry();
    // Frame widths per side: a frame starting at x 100 around contents starting at x 104 gives a
    // left margin of 4.
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QRect area = m_keepClear();
    // The placement works in screen coordinates, while the callback answers in the main window's
    // own.
    const QRect keepClear(m_main.mapToGlobal(area.topLeft()), area.size());
    // A list of a few rows is still of use.
    constexpr int kLeastListHeight = 120;
    const int leastHeight = std::max(window->minimumSizeHint().height(), kLeastListHeight) +
                            margins.top() + margins.bottom();
    const QRect placed =
        placement::besideMainWindow({frame, keepClear, window->size().grownBy(margins), leastHeight,
                                     screen->availableGeometry(), m_reservedSide});
    // resize() takes the size without the frame and move() the corner with it, so only the size is
    // shrunk back.
    window->resize(placed.size().shrunkBy(margins));
    window->move(placed.topLeft());
}

void SideWindows::showMissingVoices(MissingVoiceList& missing) {
    switch (missing.windowState()) {
        case MissingVoiceList::WindowState::Shown:
            // Recreated on every Open.
            delete m_missing;
            m_missing = new CErrorDlg(missing, &m_main);
            // The chooser is looked up at the click, so it may be set after this window was made.
            QObject::connect(m_missing, &CErrorDlg::rowChosen, &m_main, [this](int row) {
                if (m_chooseRow) m_chooseRow(row);
            });
            placeBeside(m_missing);
            m_missing->show();
            break;
        case MissingVoiceList::WindowState::Hidden:
            if (m_missing != nullptr) m_missing->hide();
            break;
        case MissingVoiceList::WindowState::None:
            delete m_missing;
            break;
    }
}

CErrorDlg* SideWindows::missingVoices() const {
    return m_missing;
}

// ws and grid count only when the window is first made. It is also placed only then, so a position
// the user gave it later is kept.
FindDlg& SideWindows::showFind(Workspace& ws, GridView& grid) {
    if (m_find == nullptr) {
        m_find = new FindDlg(ws, grid, &m_main);
        placeBeside(m_find);
    }
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
    m_find->focusText();
    return *m_find;
}

CProgressDlg& SideWindows::searchProgress() {
    if (m_progress == nullptr) m_progress = new CProgressDlg(&m_main);
    return *m_progress;
}

void SideWindows::showSearchResult(Settings& settings) {
    delete m_searchResult;
    m_searchResult = new CSearchDlg(settings, &m_main);
    m_searchResult->setAttribute(Qt::WA_DeleteOnClose);
    m_searchResult->show();
}

CSearchDlg* SideWindows::searchResult() const {
    return m_searchResult;
}

void SideWindows::showResultList(const QString& title, const QString& summary,
                                 const QStringList& lines, const std::vector<int>& rows) {
    // With WA_DeleteOnClose set, close() leaves the deletion to the event loop, so the old window
    // outlives this call while m_resultList already moves to the new one.
    if (m_resultList) m_resultList->close();
    m_resultList = new ResultListDlg(title, summary, lines, &m_main, rows);
    QObject::connect(m_resultList, &ResultListDlg::rowChosen, &m_main, [this](int row) {
        if (m_chooseRow) m_chooseRow(row);
    });
    m_resultList->setAttribute(Qt::WA_DeleteOnClose);
    m_resultList->show();
}

ResultListDlg* SideWindows::resultList() const {
    return m_resultList;
}

HelpWindow& SideWindows::help() {
    if (m_help == nullptr) m_help = new HelpWindow(&m_main);
    return *m_help;
}

}  // namespace zarvo
