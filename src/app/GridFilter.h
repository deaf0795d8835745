#pragma once

#include <QObject>
#include <QString>

namespace zarvo {

class CorrespondenceTable;
class GridView;

// Narrows the rows a view of the correspondence table shows to those a search finds
// (rowMatches): the others are hidden, not removed, so every row keeps its number in the table
// and the operations keep working on the table's rows. A hidden row leaves the view's selection.
// Follows the table through reloads and edits.
class GridFilter : public QObject {
    Q_OBJECT
public:
    GridFilter(GridView& view, const CorrespondenceTable& table, QObject* parent = nullptr);

    // Shows only the rows that match text; an empty text shows every row.
    void setText(const QString& text);
    QString text() const { return m_text; }
    // Rows shown now.
    int shownRows() const;
    // Whether a text narrows the rows shown.
    bool narrowing() const { return m_narrowing; }

private:
    void apply();
    // Hides or shows the rows first..last by the text.
    void applyToRows(int first, int last);

    GridView& m_view;
    const CorrespondenceTable& m_table;
    QString m_text;
    bool m_narrowing = false;  // rows may be hidden
};

}  // namespace zarvo
