#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

class QLockFile;

namespace zarvo {

class EmulatedHost;

// The simulated host's state file, shared by every process that runs the host: a window and
// any number of zarvo-cli runs.
//
// Every change is a read-modify-write under a lock file beside the state file ("FILE.lock"):
// the host first takes the file's latest content (parsed only when the bytes changed since
// this process last saw them), then changes, then the state goes back to the file when it
// differs. A queued key press is so consumed exactly once, and no process writes an older
// copy over another's change. Replies in flight and half-received transfers stay in memory.
//
// The table image, which grows with the table, is kept apart, its bytes as they are, in a file
// of its own for each generation ("FILE.table-GENERATION"), and the state file names that file
// ("tableFile"), its generation ("tableGeneration") and its size ("tableSize"). A change of the
// table first writes the new generation's file, which no state file names yet, then replaces
// the state file naming it (the one step that commits the change), then removes the table
// files no state names any more. A process killed at any point so leaves the old state with
// its table or the new one with its own; a table file it left unnamed is never read, and the
// next write that names another table (or the first write of each process) removes it.
// Generations are never reused.
//
// The table file is read only when the state names a generation this process has not last
// read or written, and written only when the host's image changed, so a report costs the same
// whatever the size of the table. Earlier versions' state files are read as well: one that
// holds the image itself ("tableImage" in hex), and one naming a generation without a file,
// its table in "FILE.table"; the next write moves either to the form above.
class SharedHostFile {
public:
    // A state file is a few megabytes at most (a firmware, in hex); a bigger one, or a
    // bigger table file, is refused unread.
    static constexpr qint64 kSizeLimit = 64 * 1024 * 1024;

    SharedHostFile(EmulatedHost& host, QString path);
    ~SharedHostFile();
    SharedHostFile(const SharedHostFile&) = delete;
    SharedHostFile& operator=(const SharedHostFile&) = delete;

    const QString& path() const { return m_path; }
    // Where a damaged state file is kept aside: "FILE.damaged".
    QString damagedPath() const { return m_path + QStringLiteral(".damaged"); }
    // The table file the state file names now, as this process last read or wrote it; empty
    // while none is known (no state read yet, or one holding the image itself).
    const QString& tablePath() const { return m_tablePath; }

    // Takes the lock and keeps it until release(); nested holds count. Waits for another
    // process that holds it; a lock left by a process that died is taken over. False, with
    // the reason in *error, when the lock file cannot be made or the state file's place holds
    // something other than a regular file.
    bool hold(QString* error = nullptr);
    void release();

    // Reads the file into the host; a missing file leaves the host as it is. False, with the
    // reason in *error (not naming the file), when it cannot be read, is not a regular file,
    // is bigger than kSizeLimit or holds no state; the host is then unchanged and the file
    // untouched.
    bool load(QString* error = nullptr);
    // Moves a damaged file aside to damagedPath() (replacing an older one there), so that a
    // fresh host can be kept in its place.
    bool setAsideDamaged(QString* error = nullptr);

    // One read-modify-write: under the lock, the latest content, then `change` (may be
    // empty: a plain refresh), then the state back to the file when it differs. A file that
    // became damaged meanwhile is set aside and replaced by the host's state. False, with the
    // reason in *error, when the file could not be read or written; `change` is run anyway,
    // the host being the one the PC talks to.
    bool update(const std::function<void(EmulatedHost&)>& change = {}, QString* error = nullptr);

    // The reason of the last update that failed; cleared by one that succeeds.
    const QString& lastError() const { return m_lastError; }

    // Why `path` cannot be a state file (a FIFO, a device, a socket, a folder; a symbolic link
    // counts as what it points to), or empty when it is a regular file or missing. Such a
    // path is never read, written, locked beside or moved aside.
    static QString notRegularReason(const QString& path);

private:
    bool readLatest(QString* error);
    bool writeBack(QString* error);
    bool writeTable(QString* error);
    // The path of a file beside the state file.
    QString besideState(const QString& name) const;
    // Removes the table files beside the state file that it does not name.
    void removeUnnamedTables();

    EmulatedHost& m_host;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    std::recursive_mutex m_threadLock;  // one update at a time within this process
    int m_holds = 0;
    QByteArray m_seen;  // the file's bytes as this process last read or wrote them
    bool m_seenValid = false;
    // The table image as this process last read or wrote it, its generation and its file;
    // unknown until the table file was read or written.
    QByteArray m_table;
    qint64 m_tableGeneration = 0;
    QString m_tablePath;
    bool m_tableKnown = false;
    qint64 m_lastGeneration = 0;  // the highest generation this process saw or made
    bool m_tablesSwept = false;   // removeUnnamedTables() ran once since this process started
    QString m_lastError;
};

}  // namespace zarvo
