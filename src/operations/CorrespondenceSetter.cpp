#include "operations/CorrespondenceSetter.h"

#include "common/GbkText.h"
#include "operations/CallerLearning.h"
#include "model/CorrespondenceModel.h"
#include "operations/TableLoader.h"
#include "model/ConfigNames.h"
#include "model/VoiceFileBuilder.h"
#include "operations/Workspace.h"

namespace zarvo {

namespace {
const QString kCall = QStringLiteral("呼叫");
const QString kCancelOthers = QStringLiteral("取消其他");
const QString kSteady = QStringLiteral("静止");
}  // namespace

QString storedDisplayText(const QString& text) {
    if (text.isEmpty()) return text;
    // Keep whole characters: the rightmost ones that fit in four bytes, padded with spaces.
    QString kept;
    int bytes = 0;
    for (qsizetype i = text.size(); i > 0; --i) {
        const QString ch = text.mid(i - 1, 1);
        const int len = qMax(1, gbk::byteLength(ch));
        if (bytes + len > 4) break;
        kept.prepend(ch);
        bytes += len;
    }
    return (QString(4 - bytes, QLatin1Char(' ')) + kept).toLower();
}

int voiceNumber(const CorrespondenceModel& grid, int selectedRow) {
    for (int j = grid.rows() - 1; j >= 0; --j) {
        const QString file = grid.cell(j, ColMp3Name);
        if (file.isEmpty()) continue;
        return keyCountFromText(file.left(3)) + (selectedRow - j);
    }
    return selectedRow;
}

void SetCorrespondence(Workspace& ws) {
    const int s = ws.grid.selectedRow();
    if (s < 0) return;
    ws.preview.ClosePreview();

    const CorrespondenceModel& grid = ws.grid;
    RelationRow v;
    v.code = grid.cell(s, ColCode);
    v.key = grid.cell(s, ColKey);
    v.type = grid.cell(s, ColType);
    v.fileName = ws.currentName();

    if (v.type == kCall) {
        const bool anySlot = ws.voiceSlots.anyFilled();
        v.name = storedDisplayText(grid.cell(s, ColName));
        if (!v.name.isEmpty()) {
            const QString mode = grid.cell(s, ColDisplay);
            v.display = mode.isEmpty() ? kSteady : mode;
        }
        v.folder = grid.cell(s, ColFolder);
        v.mp3Name = grid.cell(s, ColMp3Name);
        if (anySlot && (v.folder.isEmpty() || v.mp3Name.isEmpty())) {
            const int k = voiceNumber(grid, s);
            if (k < 0) {
                ws.prompter.show(QStringLiteral("无法为此行分配语音文件编号（编号为负数），"
                                                "请先为其上方的行设置语音文件名称！"),
                                 kAppTitle, MsgIcon::Error);
                return;
            }
            if (v.folder.isEmpty()) v.folder = voiceFolderName(k);
            if (v.mp3Name.isEmpty()) v.mp3Name = voiceFileName(k);
        }
        if (anySlot) {
            // A stored name could still hold a path separator; it must not lead outside.
            const QString unsafe = unsafeConfigNameMessage(v.fileName);
            if (!unsafe.isEmpty()) {
                ws.prompter.show(unsafe, kAppTitle, MsgIcon::Error);
            } else {
                const VoiceFolderResult folder =
                    MakeVoiceFolder(ws.programFolder + v.fileName + QLatin1Char('/'), v.folder);
                if (!folder.ok) {
                    ws.prompter.show(folder.error, kAppTitle, MsgIcon::Error);
                } else {
                    ws.voiceOutputFolder = folder.folder;
                    // BuildVoiceFile shows its own warnings; the row is stored either way.
                    BuildVoiceFile(ws.voiceOutputFolder + v.mp3Name, ws.voiceSlots.inWriteOrder(),
                                   ws.prompter);
                }
            }
        }
        v.noticeVoice = ws.voiceSlots.caption(VoiceSlots::kNotice);
        for (int i = 0; i < 8; ++i) v.voices[static_cast<size_t>(i)] = ws.voiceSlots.caption(i);
    } else if (v.type == kCancelOthers) {
        for (int i = 0; i < 5; ++i) v.cancels[static_cast<size_t>(i)] = grid.cell(s, ColCancel1 + i);
    }

    if (ws.store.SelectRow(v.code, v.key, v.fileName)) {
        ws.store.UpdateRow(v.code, v.key, v.fileName, v);
    } else {
        ws.store.InsertRow(v);
    }
    ws.clearVoiceSlots();
    LoadTable(ws);
}

}  // namespace zarvo
