#include "operations/RowClick.h"

#include "operations/Workspace.h"

namespace zarvo {

void ShowSelectedRowVoices(Workspace& ws) {
    ws.clearVoiceSlots();
    const int s = ws.grid.selectedRow();
    if (s < 0) return;
    if (ws.grid.cell(s, ColType) != QStringLiteral("呼叫")) return;
    const auto row = ws.store.SelectRow(ws.grid.cell(s, ColCode), ws.grid.cell(s, ColKey),
                                        ws.currentName());
    if (!row) return;
    ws.voiceSlots.setCaption(VoiceSlots::kNotice, row->noticeVoice);
    for (int i = 0; i < 8; ++i) ws.voiceSlots.setCaption(i, row->voices[static_cast<size_t>(i)]);
}

}  // namespace zarvo
