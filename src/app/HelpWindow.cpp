/*
 * Shows an HTML help document next to its table of contents and a text search. Each change of the
 * browser's source, by showDocument or by a link, runs documentChanged, which reads the headings,
 * rebuilds the tree and repeats the search. Tree items carry an index into m_headings and result
 * rows match m_hits by position, so each list is renewed together with its widget.
 */
#include "app/HelpWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace zarvo {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("help"));
    // The size wanted; with 800 by 600 pixels available the limit below makes it 792 by 564.
    resize(960, 680);
    // On a small or strongly scaled screen the window opens within it, frame included.
    if (const QScreen* screen =
            parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen())
        resize(size().boundedTo(screen->availableGeometry().size() - QSize(8, 36)));

    m_contents = new QTreeWidget;
    m_contents->setHeaderHidden(true);
    m_contents->setColumnCount(1);
    // Both signals are needed: itemActivated brings the Enter key, itemClicked a single click.
    // Getting both for one action just goes to the same heading twice.
    connect(m_contents, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { showHeading(item->data(0, Qt::UserRole).toInt()); });
    connect(m_contents, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { showHeading(item->data(0, Qt::UserRole).toInt()); });

    auto* searchPage = new QWidget;
    m_search = new QLineEdit;
    m_search->setPlaceholderText(tr("输入要查找的文字"));
    m_search->setClearButtonEnabled(true);
    m_results = new QListWidget;
    m_results->setWordWrap(true);
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addWidget(m_search);
    searchLayout->addWidget(m_results);
    connect(m_search, &QLineEdit::textChanged, this, &HelpWindow::search);
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        // After a new search no row is current and currentRow is -1, so Enter goes to the first
        // hit; later it shows the current one again.
        if (!m_hits.isEmpty()) showHit(qMax(0, m_results->currentRow()));
    });
    connect(m_results, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) showHit(row);
    });

    m_tabs = new QTabWidget;
    m_tabs->addTab(m_contents, tr("目录"));
    m_tabs->addTab(searchPage, tr("搜索"));

    m_browser = new QTextBrowser;
    m_browser->setOpenExternalLinks(true);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::documentChanged);

    auto* splitter = new QSplitter;
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 700});
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);
}

bool HelpWindow::showDocument(const QString& path) {
    const QFileInfo file(path);
    // Checked before the browser is touched, so a bad path leaves the document shown so far in
    // place.
    if (!file.isFile() || !file.isReadable()) return false;
    const QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    // setSource does not load again an address that is already shown; reload reads the file anew.
    if (m_browser->source() == url)
        m_browser->reload();
    else
        m_browser->setSource(url);
    return !m_browser->document()->isEmpty();
}

void HelpWindow::documentChanged() {
    setWindowTitle(m_browser->documentTitle());
    m_headings = helpHeadings(*m_browser->document());
    m_contents->clear();
    // Each heading hangs under the nearest heading above it of a lower level.
    QList<std::pair<int, QTreeWidgetItem*>> open;  // level and item, outermost first
    // For headings of levels 1, 2, 3, 2 the third hangs under the second; the fourth first closes
    // the levels 3 and 2 and so hangs under the first. A heading with nothing open above it
    // becomes a top item, whatever its level.
    for (int i = 0; i < m_headings.size(); ++i) {
        const HelpHeading& h = m_headings[i];
        while (!open.isEmpty() && open.last().first >= h.level) open.removeLast();
        auto* item = open.isEmpty() ? new QTreeWidgetItem(m_contents)
                                    : new QTreeWidgetItem(open.last().second);
        item->setText(0, h.title);
        item->setData(0, Qt::UserRole, i);
        open.append({h.level, item});
    }
    m_contents->expandToDepth(0);
    // The hits hold positions in the former document, so they are looked up again for this one.
    search();
}

void HelpWindow::search() {
    m_hits = searchHelp(*m_browser->document(), m_headings, m_search->text());
    // Clearing the list can change its current row, and m_hits is already the new list; unblocked,
    // the signal could move the browser while the user types.
    const QSignalBlocker quiet(m_results);
    m_results->clear();
    for (const HelpHit& hit : m_hits) {
        // A hit with a negative heading index belongs to no section and is listed by its excerpt
        // alone.
        const QString section = hit.heading >= 0 ? m_headings[hit.heading].title : QString();
        m_results->addItem(section.isEmpty() ? hit.excerpt
                                             : section + QStringLiteral("\n    ") + hit.excerpt);
    }
}

void HelpWindow::showHeading(int index) {
    if (index < 0 || index >= m_headings.size()) return;
    scrollTo(m_headings[index].position);
}

void HelpWindow::showHit(int index) {
    if (index < 0 || index >= m_hits.size()) return;
    const HelpHit& hit = m_hits[index];
    QTextCursor cursor(m_browser->document());
    // The first call sets both ends of the selection, the second moves one of them: a hit at 100
    // of length 4 selects 100 to 104.
    cursor.setPosition(hit.position);
    cursor.setPosition(hit.position + hit.length, QTextCursor::KeepAnchor);
    m_browser->setTextCursor(cursor);
    m_browser->ensureCursorVisible();
}

void HelpWindow::scrollTo(int position) {
    QTextCursor cursor(m_browser->document());
    cursor.setPosition(position);
    m_browser->setTextCursor(cursor);
    const QRectF block = m_browser->document()->documentLayout()->blockBoundingRect(cursor.block());
    // The cursor alone scrolls just far enough to be visible; this puts the heading at the top
    // edge, or as near as the end of the document allows.
    m_browser->verticalScrollBar()->setValue(static_cast<int>(block.top()));
}

}  // namespace zarvo
