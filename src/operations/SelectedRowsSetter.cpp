#include "operations/SelectedRowsSetter.h"

#include "common/KeyTypes.h"
#include "model/CorrespondenceTable.h"
#include "model/GridRules.h"
#include "model/NameSequence.h"
#include "operations/ChangeJournal.h"
#include "operations/CorrespondenceSetter.h"
#include "operations/TableLoader.h"
#include "operations/TransferMeter.h"
#include "operations/Workspace.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>
#include <algorithm>
#include <cstdio>

namespace zarvo {

bool RowsEdit::touchesVoices() const {
    return std::any_of(voices.begin(), voices.end(), [](const auto& v) { return v.has_value(); });
}

bool RowsEdit::empty() const {
    return !type && !displayMode && firstName.isEmpty() && !touchesVoices() &&
           std::none_of(cancels.begin(), cancels.end(),
                        [](const auto& c) { return c.has_value(); });
}

namespace {

// The voice files an edit over many rows replaced, each kept aside (a hard link, or a copy
// where links are not possible) until the rows are committed, so that a failure further on can
// put them back. Each is written into the change's journal before it is touched, so that after
// a kill the next start puts it back or lets it go as the commit tells.
class ReplacedVoiceFiles {
public:
    explicit ReplacedVoiceFiles(ChangeJournal* journal) : m_journal(journal) {}
    ReplacedVoiceFiles(const ReplacedVoiceFiles&) = delete;
    ReplacedVoiceFiles& operator=(const ReplacedVoiceFiles&) = delete;
    ~ReplacedVoiceFiles() { discard(); }

    // Called before path is replaced. False when what is there cannot be kept.
    bool keep(const QString& path) {
        for (const Entry& e : m_entries) {
            if (e.path == path) return true;  // the first content is the one to put back
        }
        const QFileInfo info(path);
        const bool there = info.exists() || info.isSymLink();
        const QString kept = ChangeJournal::keptPath(path, there);
        if (m_journal && !m_journal->addKeptFile(path, kept)) return false;
        QFile::remove(kept);
        bool ok;
        if (there) {
            ok = ::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) ==
                     0 ||
                 QFile::copy(path, kept);
        } else {
            QFile mark(kept);
            ok = mark.open(QIODevice::WriteOnly);
        }
        if (!ok) return false;
        m_entries.push_back({path, kept, there});
        return true;
    }

    // Every file as it was before keep(), the last replaced first.
    void putBack() {
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            if (it->there) {
                std::rename(QFile::encodeName(it->kept).constData(),
                            QFile::encodeName(it->path).constData());
            } else {
                QFile::remove(it->path);
                QFile::remove(it->kept);
            }
        }
        m_entries.clear();
    }

    // The new files stay; the kept ones go.
    void discard() {
        for (const Entry& e : m_entries) QFile::remove(e.kept);
        m_entries.clear();
    }

private:
    struct Entry {
        QString path;
        QString kept;
        bool there;  // false: there was no file, kept only marks that
    };
    ChangeJournal* m_journal;
    std::vector<Entry> m_entries;
};

// The slots of row r as 设置对应关系 would have them after a click on the row (its stored voices
// when it is a stored call row), with the edit's slots put in; in write order.
QStringList slotsOf(Workspace& ws, int r, const RowsEdit& edit) {
    std::array<QString, VoiceSlots::kCount> captions;
    const GridRow& g = ws.table.row(r);
    if (g.type == kTypeCall) {
        if (const auto stored = ws.store.SelectRow(g.code, g.key, ws.currentName())) {
            captions[VoiceSlots::kNotice] = stored->noticeVoice;
            for (int i = 0; i < 8; ++i)
                captions[static_cast<size_t>(i)] = stored->voices[static_cast<size_t>(i)];
        }
    }
    for (int i = 0; i < VoiceSlots::kCount; ++i) {
        if (edit.voices[static_cast<size_t>(i)])
            captions[static_cast<size_t>(i)] = *edit.voices[static_cast<size_t>(i)];
    }
    QStringList out;
    for (int i : VoiceSlots::writeOrderIndexes()) out << captions[static_cast<size_t>(i)];
    return out;
}

// The fields of the edit put into the table with the grid's rules. False, with the refusal
// shown, when a name of the sequence breaks the display-text rule.
bool applyEdit(Workspace& ws, const std::vector<int>& rows, const RowsEdit& edit) {
    std::optional<NameSequence> names;
    if (!edit.firstName.isEmpty()) {
        names = NameSequence::from(edit.firstName);
        if (!names) {
            ws.prompter.show(
                QCoreApplication::translate("SelectedRowsSetter", "名称“%1”须以数字结尾")
                    .arg(edit.firstName),
                kDisplayTextTitle, MsgIcon::Error);
            return false;
        }
    }
    CorrespondenceTable& table = ws.table;
    for (int r : rows) {
        if (edit.type) table.setType(r, *edit.type);
        if (names && table.row(r).type == kTypeCall) {
            QString message;
            if (!table.setName(r, names->current(), &message)) {
                ws.prompter.show(QCoreApplication::translate("SelectedRowsSetter", "名称“%1”：%2")
                                     .arg(names->current(), message),
                                 kDisplayTextTitle, MsgIcon::Error);
                return false;
            }
            names->next();
        }
        if (edit.displayMode) table.setDisplayMode(r, *edit.displayMode);
        for (int i = 0; i < 5; ++i) {
            if (edit.cancels[static_cast<size_t>(i)])
                table.setCancel(r, i, *edit.cancels[static_cast<size_t>(i)]);
        }
    }
    return true;
}

}  // namespace

bool SetSelectedRows(Workspace& ws, std::vector<int> rows, const RowsEdit& edit) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(
        std::remove_if(rows.begin(), rows.end(), [&](int r) { return !ws.table.validRow(r); }),
        rows.end());
    if (rows.empty()) return false;
    const WorkGuard working(ws);
    ws.preview.ClosePreview();

    // The user's edits as they were, to go back to when anything fails.
    const std::vector<CorrespondenceTable::RowEdit> editsBefore = ws.table.unstoredEdits();
    if (!applyEdit(ws, rows, edit)) {
        ReloadTable(ws, editsBefore);
        return false;
    }

    const int count = static_cast<int>(rows.size());
    TransferMeter meter(ws.clock, TransferStatus::Kind::Rows, count);
    const bool buildVoice = edit.touchesVoices();
    // Voice files are replaced before the commit: a journal tells the next start after a kill
    // which to put back.
    std::unique_ptr<ChangeJournal> journal;
    if (buildVoice) {
        QString cause;
        journal = ChangeJournal::start(
            ws.programFolder, {ChangeJournal::Kind::SetRows, ws.currentName(), {}, {}, false},
            &cause);
        if (!journal) {
            ws.prompter.show(
                QCoreApplication::translate("SelectedRowsSetter", "语音文件写入失败：%1")
                    .arg(cause),
                QCoreApplication::translate("SelectedRowsSetter", "警告"), MsgIcon::Error);
            ReloadTable(ws, editsBefore);
            return false;
        }
    }
    ReplacedVoiceFiles replaced(journal.get());
    auto finish = [&] {
        meter.finish();
        ws.reportTransfer(meter.status());
        ws.setProgress(0);
    };
    auto fail = [&] {
        ws.store.rollback();
        replaced.putBack();
        if (journal) journal->drop();
        finish();
        ReloadTable(ws, editsBefore);
        return false;
    };

    ws.clearCancel();
    ws.reportTransfer(meter.status());
    if (!ws.store.beginTransaction() || (journal && !journal->markCommit(ws.store))) {
        ws.reportStoreFailure();
        return fail();
    }
    for (int i = 0; i < count; ++i) {
        const int r = rows[static_cast<size_t>(i)];
        PreparedRow prepared;
        if (!prepareRow(ws, r, slotsOf(ws, r, edit), &prepared, buildVoice)) return fail();
        // The next rows' voice numbers count from this row's file, as after a reload.
        GridRow g = ws.table.row(r);
        if (g.folder != prepared.row.folder || g.mp3Name != prepared.row.mp3Name) {
            g.folder = prepared.row.folder;
            g.mp3Name = prepared.row.mp3Name;
            ws.table.replaceRow(r, g);
        }
        if (!writeRow(ws, prepared.row)) {
            ws.reportStoreFailure();
            return fail();
        }
        if (prepared.voice.pending) {
            if (!replaced.keep(prepared.voicePath)) {
                ws.prompter.show(QCoreApplication::translate(
                                     "SelectedRowsSetter", "语音文件写入失败：%1（无法保留原文件）")
                                     .arg(prepared.voicePath),
                                 QCoreApplication::translate("SelectedRowsSetter", "警告"),
                                 MsgIcon::Error);
                return fail();
            }
            if (const std::optional<Notice> failed =
                    CommitVoiceFile(prepared.voice, prepared.voicePath)) {
                showNotice(ws.prompter, *failed);
                return fail();
            }
            ChangeJournal::step("voice");
        }
        ws.setProgress(static_cast<int>(qint64(i + 1) * 100 / count));
        if (meter.advance()) ws.reportTransfer(meter.status());
        ws.clock.pumpMessages();
        if (i + 1 < count && ws.cancelRequested()) {
            const TransferStatus stopped = meter.status();
            fail();
            ws.clearCancel();
            ws.prompter.show(cancelledText(stopped), kAppTitle, MsgIcon::Exclamation);
            return false;
        }
    }
    if (!ws.store.commit()) {
        ws.reportStoreFailure();
        return fail();
    }
    ChangeJournal::step("committed");
    replaced.discard();
    ChangeJournal::step("discarded");
    if (journal) journal->finish(ws.store);
    for (int r : rows) ws.table.markStored(r);
    finish();
    ReloadTable(ws);
    return true;
}

}  // namespace zarvo
