/*
 * Keeps a change to database rows and the files beside them whole across a kill of the process.
 * start writes a journal file, markCommit adds a marker row in the same transaction as the
 * change's rows, and finish or drop clears up when the change ends normally. At start-up
 * FinishInterruptedChanges reads each journal left behind, looks for its marker and runs
 * finishFiles if it is there or undoFiles if not. Journal and marker share one UUID, which is how
 * one is found from the other. The file steps must bear repetition, because settling can itself be
 * interrupted.
 */
#include "operations/ChangeJournal.h"

#include "BuildConfig.h"
#include "common/ProgramFolder.h"
#include "common/WriteFailure.h"
#include "model/ConfigFileLock.h"
#include "model/SiteArchive.h"
#include "store/RelationStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>

#include <vector>

namespace zarvo {

namespace {

const QString kJournalPrefix = QStringLiteral(".change-");
const QString kMarkerPrefix = QStringLiteral("zarvo-change-");
const QString kKeptSuffix = QStringLiteral(".zarvo-kept");
const QString kNoFileSuffix = QStringLiteral(".zarvo-none");

// The function-local static is built at its first use, so setStepHook and step share one hook
// whatever the order in which static objects are initialised.
std::function<void(const char*)>& stepHook() {
    static std::function<void(const char*)> hook;
    return hook;
}

// These words are the form written to disk. Changing one makes readJournal reject journals already
// written with it, and FinishInterruptedChanges deletes a rejected journal without settling its
// change.
const char* kindText(ChangeJournal::Kind kind) {
    switch (kind) {
        case ChangeJournal::Kind::Rename:
            return "rename";
        case ChangeJournal::Kind::Copy:
            return "copy";
        case ChangeJournal::Kind::Remove:
            return "remove";
        case ChangeJournal::Kind::SetRows:
            return "set";
        case ChangeJournal::Kind::Unpack:
            return "unpack";
    }
    return "";
}

// Searches through kindText, so both directions share one spelling. A new Kind must also join this
// list, or its journals read back as nullopt.
std::optional<ChangeJournal::Kind> kindOf(const QString& text) {
    for (auto k :
         {ChangeJournal::Kind::Rename, ChangeJournal::Kind::Copy, ChangeJournal::Kind::Remove,
          ChangeJournal::Kind::SetRows, ChangeJournal::Kind::Unpack}) {
        if (text == QLatin1String(kindText(k))) return k;
    }
    return std::nullopt;
}

// The journal ".change-1234" has the marker "zarvo-change-1234". start and
// FinishInterruptedChanges both derive it here, so the journal need not store it.
QString markerOf(const QString& journalFileName) {
    return kMarkerPrefix + journalFileName.mid(kJournalPrefix.size());
}

// The suffix chosen by keptPath tells the two cases apart; the content of the kept file is not
// looked at.
bool isNoFileMark(const QString& kept) {
    return kept.endsWith(kNoFileSuffix);
}

// Compact JSON escapes line breaks inside strings, so each record takes exactly one line and
// readJournal can split the file at '\n'.
QByteArray line(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

// A journal as read back: its change and, for SetRows, the files kept in the order they were
// replaced. A last line cut short by the kill is left out: its file was not touched yet.
struct ReadJournal {
    ChangeJournal::Change change;
    std::vector<std::pair<QString, QString>> kept;  // path, kept copy (or the mark of no file)
};

// Reads the head from the first line and one kept file from each later line. The stored paths are
// relative, so folder must end with a slash for the joins below. An unopenable file or an unknown
// kind gives nullopt.
std::optional<ReadJournal> readJournal(const QString& path, const QString& folder) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QList<QByteArray> lines = f.readAll().split('\n');
    const QJsonObject head = QJsonDocument::fromJson(lines.value(0)).object();
    const auto kind = kindOf(head.value(QStringLiteral("change")).toString());
    if (!kind) return std::nullopt;
    ReadJournal r;
    r.change.kind = *kind;
    r.change.name = head.value(QStringLiteral("name")).toString();
    r.change.newName = head.value(QStringLiteral("newName")).toString();
    const QString aside = head.value(QStringLiteral("aside")).toString();
    // An empty aside has to stay empty: joined to folder it would name the program folder itself,
    // which the removeRecursively calls further down would then delete.
    r.change.aside = aside.isEmpty() ? QString() : folder + aside;
    r.change.folder = head.value(QStringLiteral("folder")).toBool();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QJsonDocument d = QJsonDocument::fromJson(lines[i]);
        // Skips the empty piece after the final '\n' as well as a record that was cut short, since
        // neither parses as an object.
        if (!d.isObject()) continue;
        const QString p = d.object().value(QStringLiteral("path")).toString();
        const QString k = d.object().value(QStringLiteral("kept")).toString();
        if (p.isEmpty()) continue;
        r.kept.emplace_back(folder + p, k.isEmpty() ? QString() : folder + k);
    }
    return r;
}

// Does nothing and returns false when the source is gone or the target exists. That lets a
// settling step run again after it has already moved its folder.
bool renameFolder(const QString& from, const QString& to) {
    return QFileInfo::exists(from) && !QFileInfo::exists(to) && QDir().rename(from, to);
}

// The files' half of a change whose rows were committed.
void finishFiles(const ReadJournal& j, const QString& folder) {
    const ChangeJournal::Change& c = j.change;
    switch (c.kind) {
        case ChangeJournal::Kind::Rename:
            if (c.folder) renameFolder(folder + c.name, folder + c.newName);
            break;
        case ChangeJournal::Kind::Copy:
            // If the copy cannot take the new name, what is left aside is deleted. When an earlier
            // run already moved it, there is nothing left to delete.
            if (!c.aside.isEmpty() && !renameFolder(c.aside, folder + c.newName))
                QDir(c.aside).removeRecursively();
            break;
        case ChangeJournal::Kind::Remove:
            // Usually the folder went aside before the commit, so this finds no source. One that
            // is still under its own name is moved first and deleted with the next line.
            if (c.folder) renameFolder(folder + c.name, c.aside);
            if (!c.aside.isEmpty()) QDir(c.aside).removeRecursively();
            break;
        case ChangeJournal::Kind::SetRows:
            // The new voice files are already in place, so deleting the kept copies is all that
            // remains.
            for (const auto& [path, kept] : j.kept) {
                if (!kept.isEmpty()) QFile::remove(kept);
            }
            break;
        case ChangeJournal::Kind::Unpack:
            if (!c.aside.isEmpty()) placeUnpackedFolders(folder, c.name, c.aside);
            break;
    }
}

// The files put back for a change whose rows were not committed.
void undoFiles(const ReadJournal& j, const QString& folder) {
    const ChangeJournal::Change& c = j.change;
    switch (c.kind) {
        case ChangeJournal::Kind::Rename:
            break;  // the folder moves only after the commit
        case ChangeJournal::Kind::Copy:
            if (!c.aside.isEmpty()) QDir(c.aside).removeRecursively();
            break;
        case ChangeJournal::Kind::Remove:
            if (c.folder && !c.aside.isEmpty()) renameFolder(c.aside, folder + c.name);
            break;
        case ChangeJournal::Kind::SetRows:
            // Only what is still kept: a change that was done has none left, so that this undoes
            // nothing once its marker is gone.
            for (auto it = j.kept.rbegin(); it != j.kept.rend(); ++it) {
                const auto& [path, kept] = *it;
                // The record is written before the file is touched, so a kill in between leaves a
                // record without a kept file. The file at path is then still the original and must
                // not be removed.
                if (kept.isEmpty() || !QFileInfo::exists(kept)) continue;
                // QFile::rename does not overwrite, so the replacement has to go before the kept
                // copy can return. For a mark of no file, this removal is itself the undo.
                QFile::remove(path);
                if (isNoFileMark(kept))
                    QFile::remove(kept);
                else
                    QFile::rename(kept, path);
            }
            break;
        case ChangeJournal::Kind::Unpack:
            if (!c.aside.isEmpty()) QDir(c.aside).removeRecursively();
            break;
    }
}

}  // namespace

QString unpackedPiecesFolder(const QString& programFolder, const QString& name) {
    return QDir(programFolder).filePath(kSitePiecesFolder + QLatin1Char('/') + name);
}

// A staged folder that is absent counts as placed, so a second run moves just what the first one
// left. The pieces go first, and the voices are tried only if that worked.
bool placeUnpackedFolders(const QString& programFolder, const QString& name, const QString& aside) {
    const QString pieces = unpackedPiecesFolder(programFolder, name);
    const QString voices = QDir(programFolder).filePath(name);
    const QString stagedPieces = aside + QStringLiteral("/pieces");
    const QString stagedVoices = aside + QStringLiteral("/voices");
    bool ok = true;
    // QDir::rename does not create parent folders, so mkpath makes the one that holds the pieces
    // of all sites.
    if (QFileInfo::exists(stagedPieces))
        ok = QDir().mkpath(QFileInfo(pieces).path()) && renameFolder(stagedPieces, pieces);
    if (ok && QFileInfo::exists(stagedVoices)) ok = renameFolder(stagedVoices, voices);
    ChangeJournal::step("placed");
    // After a failed move aside still holds folders that exist nowhere else under their final
    // names, so it is deleted only on success.
    if (ok) QDir(aside).removeRecursively();
    return ok;
}

std::unique_ptr<ChangeJournal> ChangeJournal::start(const QString& programFolder,
                                                    const Change& change, QString* cause) {
    // This id goes into the journal's file name and, through markerOf, into the code of the marker
    // row.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString path = QDir(programFolder).filePath(kJournalPrefix + id);
    QJsonObject head{{QStringLiteral("change"), QLatin1String(kindText(change.kind))},
                     {QStringLiteral("name"), change.name},
                     {QStringLiteral("folder"), change.folder}};
    if (!change.newName.isEmpty()) head.insert(QStringLiteral("newName"), change.newName);
    if (!change.aside.isEmpty())
        head.insert(QStringLiteral("aside"), QDir(programFolder).relativeFilePath(change.aside));
    // Whole or not there at all: a journal cut short would name nothing to settle.
    QSaveFile f(path);
    const QByteArray bytes = line(head);
    // Returning before a successful commit() discards QSaveFile's temporary file, so a short write
    // leaves no journal behind.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        *cause = writeFailureCause(path, bytes.size(), f.errorString());
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<ChangeJournal>(
        new ChangeJournal(path, markerOf(QFileInfo(path).fileName())));
}

// Destruction leaves the journal on disk. A change that ends without finish or drop is therefore
// settled at a later start.
ChangeJournal::~ChangeJournal() = default;

QString ChangeJournal::keptPath(const QString& path, bool fileThere) {
    const QFileInfo info(path);
    return info.path() + QStringLiteral("/.") + info.fileName() +
           (fileThere ? kKeptSuffix : kNoFileSuffix);
}

// Appends one record to the journal. flush() hands it from Qt's buffer to the system, so it
// outlives a kill of the process; on false the caller has no dependable record of the file.
bool ChangeJournal::addKeptFile(const QString& path, const QString& kept) {
    const QDir folder = QFileInfo(m_path).dir();
    QJsonObject o{{QStringLiteral("path"), folder.relativeFilePath(path)}};
    o.insert(QStringLiteral("kept"), folder.relativeFilePath(kept));
    QFile f(m_path);
    const QByteArray bytes = line(o);
    return f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(bytes) == bytes.size() &&
           f.flush();
}

// The marker text stands in the code column, with key and file name empty. unmark and
// FinishInterruptedChanges address the row by the same values, so they must change together.
bool ChangeJournal::markCommit(RelationStore& store) {
    return store.InsertLearnedKey(m_marker, QString(), QString());
}

bool ChangeJournal::unmark(RelationStore& store) {
    return store.DeleteCaller(m_marker, QString());
}

void ChangeJournal::finish(RelationStore& store) {
    // The marker goes before the journal, because without its journal nothing would lead to the
    // marker again. A kill between the two leaves a journal that looks uncommitted, but undoFiles
    // then finds nothing aside or kept to put back.
    if (!unmark(store)) return;
    step("unmarked");
    QFile::remove(m_path);
}

void ChangeJournal::drop() {
    QFile::remove(m_path);
}

void ChangeJournal::setStepHook(std::function<void(const char*)> hook) {
    stepHook() = std::move(hook);
}

void ChangeJournal::step(const char* where) {
    if (stepHook()) stepHook()(where);
}

// Settles the journals one by one. One that is skipped because of a lock or a refused marker
// deletion stays on disk for a later start and is not counted.
int FinishInterruptedChanges(const QString& programFolder) {
    if (programFolder.isEmpty()) return 0;
    const QDir dir(programFolder);
    // Names starting with a dot count as hidden on Unix, so QDir::Hidden is needed for the
    // journals to be listed.
    const QStringList journals =
        dir.entryList({kJournalPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden, QDir::Name);
    if (journals.isEmpty()) return 0;
    // Without the database nothing can be told about a commit: the journals wait.
    const QString db = databasePath(programFolder);
    RelationStore store;
    if (!QFileInfo(db).isFile() || !store.open(db, QByteArray(build::kDatabasePassword), nullptr))
        return 0;
    const QString folder = dir.absolutePath() + QLatin1Char('/');
    int settled = 0;
    for (const QString& name : journals) {
        const QString path = dir.filePath(name);
        const std::optional<ReadJournal> j = readJournal(path, folder);
        if (!j) {
            // Not a journal this program wrote whole: nothing was changed under it.
            QFile::remove(path);
            continue;
        }
        // A change another running copy is making holds the locks of its names.
        ConfigFileLock nameLock(programFolder), newNameLock(programFolder);
        // The locks live for one pass of the loop, so each journal's names are released before the
        // next is examined. An acquired lock without a lock file is not enough to go on.
        if (!nameLock.acquire(j->change.name) || !nameLock.hasLockFile()) continue;
        if (!j->change.newName.isEmpty() &&
            (!newNameLock.acquire(j->change.newName) || !newNameLock.hasLockFile()))
            continue;
        const QString marker = markerOf(name);
        // The marker was stored in the change's own transaction, so finding it proves that the
        // rows were committed too.
        const bool committed = store.SelectRow(marker, QString(), QString()).has_value();
        if (committed) {
            finishFiles(*j, folder);
            // The files are finished before the marker goes. Interrupted or refused here, the next
            // start still sees a committed change and repeats finishFiles, instead of undoing
            // files whose rows are stored.
            if (!store.DeleteCaller(marker, QString())) continue;
        } else {
            undoFiles(*j, folder);
        }
        if (QFile::remove(path)) ++settled;
    }
    return settled;
}

// Takes no lock and opens no database, so changes still in progress are included. A path can be
// listed before anything exists there, because journals are written ahead of the files.
QStringList PathsOfPendingChanges(const QString& programFolder) {
    QStringList paths;
    if (programFolder.isEmpty()) return paths;
    const QDir dir(programFolder);
    const QString folder = dir.absolutePath() + QLatin1Char('/');
    for (const QString& name :
         dir.entryList({kJournalPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
        const std::optional<ReadJournal> j = readJournal(dir.filePath(name), folder);
        if (!j) continue;
        if (!j->change.aside.isEmpty()) paths << j->change.aside;
        for (const auto& [path, kept] : j->kept) paths << kept;
    }
    return paths;
}

}  // namespace zarvo
