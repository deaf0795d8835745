#include "operations/CorrespondenceSetter.h"

#include "common/KeyTypes.h"
#include "model/ConfigNames.h"
#include "model/GridRules.h"
#include "model/VoiceFileBuilder.h"
#include "operations/TableLoader.h"
#include "operations/Workspace.h"

#include <QCoreApplication>

namespace zarvo {

namespace {

// Builds the key's voice file from the slots, beside its place: it is renamed into place only
// once the row is stored, so that a kill in between leaves the old file and the old row
// together. False, with the reason shown, when the file cannot be made: the configuration name,
// the voice folder or the voice file name cannot be used, or the file cannot be written. A slot
// file that cannot be read is only a warning (shown here from BuildVoiceFile's notices); the
// file is built from the others.
bool buildVoiceFile(Workspace& ws, const RelationRow& v, const QStringList& slotsInWriteOrder,
                    VoiceBuildResult* built, QString* path) {
    // A stored name could still hold a path separator; it must not lead outside.
    const QString unsafe = unsafeConfigNameMessage(v.fileName);
    if (!unsafe.isEmpty()) {
        ws.prompter.show(unsafe, kAppTitle, MsgIcon::Error);
        return false;
    }
    const QString badFileName = voiceFileNameError(v.mp3Name);
    if (!badFileName.isEmpty()) {
        ws.prompter.show(badFileName, kAppTitle, MsgIcon::Error);
        return false;
    }
    const VoiceFolderResult folder =
        MakeVoiceFolder(ws.programFolder + v.fileName + QLatin1Char('/'), v.folder);
    if (!folder.ok) {
        ws.prompter.show(folder.error, kAppTitle, MsgIcon::Error);
        return false;
    }
    ws.voiceOutputFolder = folder.folder;
    *path = ws.voiceOutputFolder + v.mp3Name;
    *built = BuildVoiceFile(*path, slotsInWriteOrder, VoicePlacement::Later);
    showNotices(ws.prompter, built->notices);
    return !built->writeFailed;
}

}  // namespace

bool prepareRow(Workspace& ws, int s, const QStringList& slotsInWriteOrder, PreparedRow* out,
                bool buildVoice) {
    const GridRow g = ws.table.row(s);  // a copy: prompts below may run an event loop
    RelationRow& v = out->row;
    v = RelationRow{};
    v.code = g.code;
    v.key = g.key;
    v.type = g.type;
    v.fileName = ws.currentName();
    out->voice = VoiceBuildResult{};
    out->voicePath.clear();

    if (v.type == kTypeCall) {
        bool anySlot = false;
        for (const QString& slot : slotsInWriteOrder) anySlot = anySlot || !slot.isEmpty();
        anySlot = anySlot && buildVoice;
        // A slot file that is no MP3 would give a voice file the host cannot play.
        if (anySlot) {
            if (const QString notMp3 = notMp3SlotMessage(slotsInWriteOrder); !notMp3.isEmpty()) {
                ws.prompter.show(notMp3, kAppTitle, MsgIcon::Error);
                return false;
            }
        }
        v.name = storedDisplayText(g.name);
        if (!v.name.isEmpty()) v.display = g.display.isEmpty() ? kDisplaySteady : g.display;
        v.folder = g.folder;
        v.mp3Name = g.mp3Name;
        if (anySlot && (v.folder.isEmpty() || v.mp3Name.isEmpty())) {
            const int k = ws.table.voiceNumber(s);
            if (k < 0) {
                ws.prompter.show(
                    QCoreApplication::translate("CorrespondenceSetter",
                                                "无法为此行分配语音文件编号（编号为负数），"
                                                "请先为其上方的行设置语音文件名称！"),
                    kAppTitle, MsgIcon::Error);
                return false;
            }
            if (v.folder.isEmpty()) v.folder = voiceFolderName(k);
            if (v.mp3Name.isEmpty()) v.mp3Name = voiceFileName(k);
        }
        // A voice file that cannot be made stores nothing: the row would name a file that is
        // not there.
        if (anySlot && !buildVoiceFile(ws, v, slotsInWriteOrder, &out->voice, &out->voicePath))
            return false;
        // An undo puts back the file this one replaces; one that cannot be kept stores nothing.
        if (out->voice.pending && ws.holdVoiceFile && !ws.holdVoiceFile(out->voicePath))
            return false;
        v.noticeVoice = slotsInWriteOrder.value(0);
        for (int i = 0; i < 8; ++i)
            v.voices[static_cast<size_t>(i)] = slotsInWriteOrder.value(i + 1);
    } else if (v.type == kTypeCancelOthers) {
        v.cancels = g.cancels;
    }
    return true;
}

bool writeRow(Workspace& ws, const RelationRow& v) {
    return ws.store.SelectRow(v.code, v.key, v.fileName)
               ? ws.store.UpdateRow(v.code, v.key, v.fileName, v)
               : ws.store.InsertRow(v);
}

bool SetCorrespondence(Workspace& ws, int s) {
    if (!ws.table.validRow(s)) return false;
    ws.preview.ClosePreview();

    // The slots stay when nothing is stored, so that the user can try again.
    PreparedRow prepared;
    if (!prepareRow(ws, s, ws.voiceSlots.inWriteOrder(), &prepared)) return false;

    bool stored = writeRow(ws, prepared.row);
    if (stored) {
        ws.table.markStored(s);
        // Only now does the new voice file take the old one's place; a refused row drops it.
        if (const std::optional<Notice> failed =
                CommitVoiceFile(prepared.voice, prepared.voicePath)) {
            showNotice(ws.prompter, *failed);
            stored = false;
        }
    } else {
        ws.reportStoreFailure();
    }
    // The other rows' unstored edits stay (this one's too when the store refused it); the
    // slots show the row selected after the reload.
    ReloadTable(ws);
    return stored;
}

}  // namespace zarvo
