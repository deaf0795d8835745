#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zarvo {

class RelationStore;

// A change of the store and of the files beside it (a voice folder renamed, copied or removed
// with its rows; voice files replaced with the rows of an edit over many rows) that a kill
// leaves whole once the program starts again.
//
// Before the change touches anything it writes its journal, a hidden file ".change-UUID" in the
// program folder naming what it is about to do; its store transaction stores a marker row (no
// file name, so it belongs to no configuration file; the code names the journal). After a kill
// the marker tells whether the commit happened: FinishInterruptedChanges then finishes the
// files' half of a committed change, or undoes it for one that was not, and removes the marker
// and the journal. A change that ends in the running program, done or failed, removes them
// itself.
class ChangeJournal {
public:
    enum class Kind {
        // name's rows take newName; after the commit its voice folder follows (when folder).
        Rename,
        // name's rows are copied to newName; the voice folder was copied to aside, which takes
        // the new name after the commit.
        Copy,
        // name's rows go; its voice folder was moved to aside first and is deleted after the
        // commit (when folder).
        Remove,
        // Rows of name are stored; each replaced voice file is kept (addKeptFile) until the
        // commit, and put back when the commit does not happen.
        SetRows,
        // A new configuration file name from a site archive: its voice pieces (aside/pieces) and
        // voice folder (aside/voices) were written aside, and take their places
        // (unpackedPiecesFolder, the voice folder name) after the rows' commit.
        Unpack,
    };
    struct Change {
        Kind kind;
        QString name;
        QString newName;  // Rename and Copy
        QString aside;    // Copy, Remove, Unpack: the hidden folder beside the voice folders
        bool folder = false;
    };

    // Writes the journal of change into programFolder. nullptr, with the cause in words, when it
    // cannot be written: the change must not start then.
    static std::unique_ptr<ChangeJournal> start(const QString& programFolder, const Change& change,
                                                QString* cause);
    ~ChangeJournal();
    ChangeJournal(const ChangeJournal&) = delete;
    ChangeJournal& operator=(const ChangeJournal&) = delete;

    // SetRows: where the content of the voice file at path is kept until the commit, hidden
    // beside it (".001.mp3.zarvo-kept"); when there is no file at path, an empty file with
    // another name (".001.mp3.zarvo-none") marks that the new one is to go again.
    static QString keptPath(const QString& path, bool fileThere);
    // SetRows: path is about to be replaced, its content kept at kept. Written before the file
    // or kept is touched.
    bool addKeptFile(const QString& path, const QString& kept);
    // Stores the marker row; inside the change's transaction.
    bool markCommit(RelationStore& store);
    // Deletes the marker row; inside a transaction that takes a committed change back.
    bool unmark(RelationStore& store);
    // The change is done and its files are in place: the marker row and then the journal go.
    // When the marker cannot be deleted the journal stays, and the next start deletes both.
    void finish(RelationStore& store);
    // The change was rolled back and its files are as they were: the journal goes.
    void drop();

    const QString& journalPath() const { return m_path; }

    // Where a change can be interrupted: each change calls step() between its steps. Tests set
    // a hook that stops the process there; without one step() does nothing.
    static void setStepHook(std::function<void(const char*)> hook);
    static void step(const char* where);

private:
    ChangeJournal(QString path, QString marker)
        : m_path(std::move(path)), m_marker(std::move(marker)) {}

    QString m_path;
    QString m_marker;
};

// Where an unpacked site's voice pieces live: <program folder>/pieces/<name>.
QString unpackedPiecesFolder(const QString& programFolder, const QString& name);
// Puts the folders of an Unpack change staged in aside into their places; idempotent, so that
// a start after a kill can finish what the run began. False when a folder could not be moved.
bool placeUnpackedFolders(const QString& programFolder, const QString& name, const QString& aside);

// The start-up's step: finishes or undoes each change that a kill interrupted, found by its
// journal in programFolder, and only when the names it touches are not open in another
// running copy (a change of another copy in progress holds them), and deletes the marker of
// each committed one with its journal. Opens the database only when there is a journal.
// Returns how many changes were settled.
int FinishInterruptedChanges(const QString& programFolder);

// The folders set aside and the kept files that the changes still journalled in programFolder
// need (those of running copies, or those that could not be settled): no leftovers to remove.
QStringList PathsOfPendingChanges(const QString& programFolder);

}  // namespace zarvo
