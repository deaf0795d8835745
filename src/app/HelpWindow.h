#pragma once

#include "model/HelpContents.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

namespace zarvo {

// The help window: the HTML help document in a QTextBrowser, its table of contents and a search
// through its text. The documents link to each other (中文 / English), and the contents follow
// whichever one is shown.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the HTML file at path; false when it cannot be read.
    bool showDocument(const QString& path);
    // Goes to the heading with that index in contents(), or to a hit of the last search.
    void showHeading(int index);
    void showHit(int index);

    QTextBrowser* browser() const { return m_browser; }
    QTreeWidget* contents() const { return m_contents; }
    QLineEdit* searchField() const { return m_search; }
    QListWidget* searchResults() const { return m_results; }
    const QList<HelpHeading>& headings() const { return m_headings; }
    const QList<HelpHit>& hits() const { return m_hits; }

private:
    void documentChanged();
    void search();
    void scrollTo(int position);

    QTabWidget* m_tabs = nullptr;
    QTreeWidget* m_contents = nullptr;
    QLineEdit* m_search = nullptr;
    QListWidget* m_results = nullptr;
    QTextBrowser* m_browser = nullptr;
    QList<HelpHeading> m_headings;
    QList<HelpHit> m_hits;
};

}  // namespace zarvo
