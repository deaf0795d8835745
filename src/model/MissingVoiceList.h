#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QSet>
#include <QString>

#include <cstdint>
#include <vector>

namespace zarvo {

// The list of stored voice paths that no longer exist (window "无法找到的语音文件列表"), and
// the life of that window. The widget shows this model while windowState() is Shown, sizes
// its columns to contents and headings once per load, and forwards row clicks and its close box.
//
// A load records its missing paths apart from the rows on show; its end replaces the list in
// one model reset, so the list always holds what the last load found, each path once, and a
// view over it does its work once per load rather than once per path.
class MissingVoiceList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class WindowState { None, Shown, Hidden };
    Q_ENUM(WindowState)

    static constexpr int kColumnPath = 0;
    static constexpr int kColumnWhere = 1;

    explicit MissingVoiceList(QObject* parent = nullptr);

    // Records a path of the running load that was found missing, at its row (counted from 1)
    // and voice slot (VoiceSlots index, kNotice for 提示音). A path already recorded by this
    // load is skipped: it is listed once, where it first appears. No disk access.
    void recordMissing(const QString& path, int rowNumber, int slot);
    // One check of the path on disk, then recordMissing() when it is not empty and missing.
    void CheckVoiceFile(const QString& path, int rowNumber, int slot);
    // True when the path names an existing entry, or when it holds wildcards in its last
    // component and at least one entry matches. A path that cannot be searched is missing.
    static bool FindVoiceFile(const QString& path);

    // The paths listed: those the last finished load found missing.
    int count() const { return int(m_entries.size()); }
    // Paths recorded by the running load so far.
    int pendingCount() const { return int(m_pending.size()); }

    // Open: the window is destroyed, created anew and shown, with an empty list.
    void startOpen();
    // End of LoadTable: the recorded paths replace the list (one reset); the window is
    // destroyed when nothing was recorded.
    void endOfLoad();
    // The user closed the window with its title bar.
    void userClosed();
    // A click in the list: every row white, the first selected row red; with no selection
    // (-1) every row turns red.
    void rowClicked(int selectedRow);

    // The grid row (from 0) of list row i, where its path is stored; -1 for no such list row.
    int gridRow(int i) const;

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
        int rowNumber = 0;
        std::int8_t slot = 0;
        bool red = false;
    };
    void setState(WindowState state);
    static QString where(const Entry& e);

    std::vector<Entry> m_entries;
    std::vector<Entry> m_pending;
    QSet<QString> m_pendingPaths;
    WindowState m_state = WindowState::None;
};

}  // namespace zarvo
