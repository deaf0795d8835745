#pragma once

#include "model/HeldVoiceFile.h"
#include "store/StoredRecord.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zarvo {

class Workspace;

// One change to the rows of a configuration file, kept so that it can be undone and redone
// exactly: the stored records it removed or changed, as they were, and those it added or
// changed, as they became (ids and NULLs included, so each row returns to its place in table
// order), and every voice file it replaced, kept aside (HeldVoiceFile) until the change is
// dropped. The counter of ids the database has given out is not turned back: another window
// on another file may have taken ids since, and an id is never given twice.
class TableChange {
public:
    TableChange() = default;
    TableChange(QString file, std::vector<StoredRecord> removed, std::vector<StoredRecord> added,
                std::vector<std::unique_ptr<HeldVoiceFile>> voices);
    TableChange(TableChange&&) noexcept = default;
    TableChange& operator=(TableChange&&) noexcept = default;

    bool isEmpty() const { return m_removed.empty() && m_added.empty() && m_voices.empty(); }
    QString fileName() const { return m_file; }
    const std::vector<StoredRecord>& removed() const { return m_removed; }
    const std::vector<StoredRecord>& added() const { return m_added; }

    // Puts the file's rows and voice files back as they were before the change (undo) or after
    // it (redo), in one transaction, and reloads the table keeping its unstored edits. False
    // when the file is not the current one, or the store or a voice file refused: then nothing
    // changed, and the cause has been shown.
    bool undo(Workspace& ws);
    bool redo(Workspace& ws);

private:
    bool apply(Workspace& ws, const std::vector<StoredRecord>& drop,
               const std::vector<StoredRecord>& put);

    QString m_file;
    std::vector<StoredRecord> m_removed;
    std::vector<StoredRecord> m_added;
    std::vector<std::unique_ptr<HeldVoiceFile>> m_voices;
};

// Records what happens to the current file's rows and voice files between its construction and
// finish(): the rows the store's connection touches, as they were and as they became
// (RelationStore::startRecordingChanges), the voice files by keeping each before 设置对应关系
// replaces it (Workspace::holdVoiceFile). Its cost follows the rows changed, not the file's.
class TableChangeRecorder {
public:
    explicit TableChangeRecorder(Workspace& ws);
    ~TableChangeRecorder();
    TableChangeRecorder(const TableChangeRecorder&) = delete;
    TableChangeRecorder& operator=(const TableChangeRecorder&) = delete;

    // The change since construction; nullopt when it cannot be told (the store could not
    // record it or read the record).
    std::optional<TableChange> finish();

private:
    bool hold(const QString& path);

    Workspace& m_ws;
    QString m_file;
    bool m_recording = false;
    std::vector<std::unique_ptr<HeldVoiceFile>> m_voices;
    std::function<bool(const QString&)> m_outerHold;
};

}  // namespace zarvo
