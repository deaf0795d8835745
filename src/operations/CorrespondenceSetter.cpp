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
// file that cannot be read is only a warning (BuildVoiceFile shows it); the file is built from
// the others.
bool buildVoice(Workspace& ws, const RelationRow& v, VoiceBuildResult* built, QString* path) {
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
    *built =
        BuildVoiceFile(*path, ws.voiceSlots.inWriteOrder(), ws.prompter, VoicePlacement::Later);
    return !built->writeFailed;
}

}  // namespace

bool SetCorrespondence(Workspace& ws, int s) {
    if (!ws.table.validRow(s)) return false;
    ws.preview.ClosePreview();

    const GridRow g = ws.table.row(s);  // a copy: prompts below may run an event loop
    RelationRow v;
    v.code = g.code;
    v.key = g.key;
    v.type = g.type;
    v.fileName = ws.currentName();

    VoiceBuildResult voice;
    QString voicePath;
    if (v.type == kTypeCall) {
        const bool anySlot = ws.voiceSlots.anyFilled();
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
        // not there. The slots stay, so that the user can try again.
        if (anySlot && !buildVoice(ws, v, &voice, &voicePath)) return false;
        // An undo puts back the file this one replaces; one that cannot be kept stores nothing.
        if (voice.pending && ws.holdVoiceFile && !ws.holdVoiceFile(voicePath)) return false;
        v.noticeVoice = ws.voiceSlots.caption(VoiceSlots::kNotice);
        for (int i = 0; i < 8; ++i) v.voices[static_cast<size_t>(i)] = ws.voiceSlots.caption(i);
    } else if (v.type == kTypeCancelOthers) {
        v.cancels = g.cancels;
    }

    bool stored = ws.store.SelectRow(v.code, v.key, v.fileName)
                      ? ws.store.UpdateRow(v.code, v.key, v.fileName, v)
                      : ws.store.InsertRow(v);
    if (stored) {
        ws.table.markStored(s);
        // Only now does the new voice file take the old one's place; a refused row drops it.
        stored = CommitVoiceFile(voice, voicePath, ws.prompter);
    } else {
        ws.reportStoreFailure();
    }
    // The other rows' unstored edits stay (this one's too when the store refused it); the
    // slots show the row selected after the reload.
    ReloadTable(ws);
    return stored;
}

}  // namespace zarvo
