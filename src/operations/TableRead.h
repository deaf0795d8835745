#pragma once

#include "store/RelationStore.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zarvo {

class Workspace;

// One read of the current configuration file into the grid's table, the whole file at once or
// in steps. Either way the rows come from the store in table order, each caller's rows get their
// group marker, each distinct voice path is looked at on disk once, and the end of the read
// builds the name lists of the display-text and cancel editors, lists the missing voice paths
// and selects a row. Read in steps, each step adds the rows it read at the end of the table (the
// rows before, their edits and the selection stay), so the window handles its events between
// two steps; a step reads until it has Workspace::readSteps' rows or its time is spent, by
// queries of their own, so no read of the store stays open between two steps.
class TableRead : public QObject {
    Q_OBJECT
public:
    explicit TableRead(Workspace& ws, QObject* parent = nullptr);
    ~TableRead() override;

    // Reads the whole file now: one reset of the table.
    void readWhole();
    // The first step now, the next ones each on a later pass of the event loop.
    void startSteps();
    // Reads the next step; after the last row the read ends. False when the read has ended (or
    // was stopped), before or by this step.
    bool step();
    // Ends the read in steps where it is: no step runs any more and the end of the read never
    // comes; the rows read stay in the table.
    void stop();

    bool finished() const { return m_finished; }
    int rowsRead() const { return m_rows; }
    // How far the read is, from the ids read among the file's (0..100).
    int percent() const;

Q_SIGNALS:
    // The read in steps ended with its last row (or with a failure, which leaves no row).
    void readEnded();

private:
    // Looks at one row's voice paths and gives its group marker (a new group at each change of
    // code, the first code taken as a change unless it is empty).
    int take(const RelationRow& row, const RelationStore::VoicePathBytes& paths, int rowNumber);
    void checkPath(std::string_view path, int rowNumber, int slot);
    // The end of a read: the editors' name lists, the missing paths, the selection.
    void finish(bool read);

    // Hashes a voice path's bytes, whether held or only looked at.
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view path) const {
            return std::hash<std::string_view>{}(path);
        }
    };
    struct MissingEntry {
        QString path;
        int rowNumber;
        int slot;
    };

    Workspace& m_ws;
    const QString m_file;
    std::optional<RelationStore::IdRange> m_ids;
    qint64 m_lastId = 0;
    int m_rows = 0;
    int m_marker = 1;
    QString m_previousCode;
    QStringList m_names;
    QString m_lastName;
    std::unordered_map<std::string, bool, PathHash, std::equal_to<>> m_present;
    std::vector<MissingEntry> m_missing;
    QTimer m_next;
    bool m_finished = false;
};

}  // namespace zarvo
