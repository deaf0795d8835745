#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>

#include <vector>

namespace zarvo {

// The list of stored voice paths that no longer exist (window "无法找到的语音文件列表"), and
// the life of that window. The widget shows this model while windowState() is Shown, sizes
// its columns to contents and headings, and forwards row clicks and its close box.
class MissingVoiceList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class WindowState { None, Shown, Hidden };
    Q_ENUM(WindowState)

    static constexpr int kColumnPath = 0;
    static constexpr int kColumnWhere = 1;

    explicit MissingVoiceList(QObject* parent = nullptr);

    // Called by LoadTable for each of the nine voice columns of every row: records the path
    // when it is not empty and cannot be found.
    void CheckVoiceFile(const QString& path, const QString& rowNumber, const QString& slotLabel);
    // True when the path names an existing entry, or when it holds wildcards in its last
    // component and at least one entry matches. A path that cannot be searched is missing.
    static bool FindVoiceFile(const QString& path);

    // Missing-row count: where the next missing path goes. Only startOpen() resets it.
    int count() const { return m_count; }

    // Open: the window is destroyed, created anew and shown; the count starts again at 0.
    void startOpen();
    // End of LoadTable: the window is destroyed when nothing was recorded.
    void endOfLoad();
    // The user closed the window with its title bar.
    void userClosed();
    // A click in the list: every row white, the first selected row red; with no selection
    // (-1) every row turns red.
    void rowClicked(int selectedRow);

    WindowState windowState() const { return m_state; }
    QColor rowColor(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void windowStateChanged(MissingVoiceList::WindowState state);

private:
    struct Entry {
        QString path;
        QString where;
        QColor color;
    };
    void setState(WindowState state);

    std::vector<Entry> m_entries;
    int m_count = 0;
    WindowState m_state = WindowState::None;
};

}  // namespace zarvo
