#include "operations/TableChange.h"

#include <QCoreApplication>

#include "operations/TableLoader.h"
#include "operations/Workspace.h"

#include <map>

namespace zarvo {

namespace {

void showVoiceFailure(Workspace& ws, const QString& path, const QString& cause) {
    ws.prompter.show(
        QCoreApplication::translate("TableChange", "语音文件写入失败：%1（%2）").arg(path, cause),
        QCoreApplication::translate("TableChange", "警告"), MsgIcon::Error);
}

// The records of `from` that `other` lacks or holds with other values, by id.
std::vector<StoredRecord> notIn(const std::vector<StoredRecord>& from,
                                const std::vector<StoredRecord>& other) {
    std::map<qint64, const StoredRecord*> byId;
    for (const StoredRecord& r : other) byId.emplace(r.id, &r);
    std::vector<StoredRecord> out;
    for (const StoredRecord& r : from) {
        const auto it = byId.find(r.id);
        if (it == byId.end() || !(*it->second == r)) out.push_back(r);
    }
    return out;
}

}  // namespace

TableChange::TableChange(QString file, std::vector<StoredRecord> removed,
                         std::vector<StoredRecord> added,
                         std::vector<std::unique_ptr<HeldVoiceFile>> voices)
    : m_file(std::move(file)),
      m_removed(std::move(removed)),
      m_added(std::move(added)),
      m_voices(std::move(voices)) {}

bool TableChange::undo(Workspace& ws) {
    return apply(ws, m_added, m_removed);
}

bool TableChange::redo(Workspace& ws) {
    return apply(ws, m_removed, m_added);
}

bool TableChange::apply(Workspace& ws, const std::vector<StoredRecord>& drop,
                        const std::vector<StoredRecord>& put) {
    if (ws.currentName() != m_file) return false;
    // The preview may hold a voice file that is about to be exchanged.
    ws.preview.ClosePreview();

    bool ok = ws.store.beginTransaction();
    // A changed record is dropped and put back under its id, so every drop comes first.
    for (const StoredRecord& r : drop) ok = ok && ws.store.DeleteRecord(r.id);
    for (const StoredRecord& r : put) ok = ok && ws.store.InsertRecord(r);
    if (!ok) {
        ws.store.rollback();
        ws.reportStoreFailure();
        return false;
    }

    // The voice files are exchanged before the commit, so that a refused commit can put them
    // back and leave both as they were.
    size_t swapped = 0;
    QString cause;
    for (; swapped < m_voices.size(); ++swapped) {
        if (!m_voices[swapped]->swap(&cause)) break;
    }
    const auto swapBack = [&] {
        QString ignored;
        while (swapped > 0) m_voices[--swapped]->swap(&ignored);
    };
    if (swapped < m_voices.size()) {
        const QString path = m_voices[swapped]->path();
        swapBack();
        ws.store.rollback();
        showVoiceFailure(ws, path, cause);
        return false;
    }
    if (!ws.store.commit()) {
        swapBack();
        ws.reportStoreFailure();
        return false;
    }
    ReloadTable(ws);
    return true;
}

TableChangeRecorder::TableChangeRecorder(Workspace& ws)
    : m_ws(ws),
      m_file(ws.currentName()),
      m_recording(ws.store.startRecordingChanges()),
      m_outerHold(ws.holdVoiceFile) {
    m_ws.holdVoiceFile = [this](const QString& path) { return hold(path); };
}

TableChangeRecorder::~TableChangeRecorder() {
    m_ws.holdVoiceFile = m_outerHold;
    if (m_recording) m_ws.store.stopRecordingChanges();
}

bool TableChangeRecorder::hold(const QString& path) {
    // The first keeping of a path is the file as it was before the change.
    for (const auto& v : m_voices) {
        if (v->path() == path) return true;
    }
    QString cause;
    std::unique_ptr<HeldVoiceFile> held = HeldVoiceFile::hold(path, &cause);
    if (!held) {
        showVoiceFailure(m_ws, path, cause);
        return false;
    }
    m_voices.push_back(std::move(held));
    return true;
}

std::optional<TableChange> TableChangeRecorder::finish() {
    m_ws.holdVoiceFile = m_outerHold;
    if (!m_recording) return std::nullopt;
    m_recording = false;
    // The rows the change did not touch are the same before and after it.
    const std::optional<RelationStore::RecordedChange> touched =
        m_ws.store.finishRecordingChanges(m_file);
    if (!touched) return std::nullopt;
    std::vector<StoredRecord> removed = notIn(touched->before, touched->after);
    std::vector<StoredRecord> added = notIn(touched->after, touched->before);
    // A voice file kept for a row that was in the end not stored is as it was: nothing to undo.
    std::erase_if(m_voices, [](const auto& v) { return !v->differs(); });
    return TableChange(m_file, std::move(removed), std::move(added), std::move(m_voices));
}

}  // namespace zarvo
