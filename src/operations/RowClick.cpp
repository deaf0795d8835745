#include "operations/RowClick.h"

#include "common/KeyTypes.h"
#include "operations/Workspace.h"

namespace zarvo {

void ShowRowVoices(Workspace& ws, int row) {
    ws.clearVoiceSlots();
    ws.voiceSlots.setRow(ws.table.validRow(row) ? row : -1);
    if (!ws.table.validRow(row)) return;
    const GridRow& g = ws.table.row(row);
    if (g.type != kTypeCall) return;
    const auto stored = ws.store.SelectRow(g.code, g.key, ws.currentName());
    if (!stored) return;
    ws.voiceSlots.setCaption(VoiceSlots::kNotice, stored->noticeVoice);
    for (int i = 0; i < 8; ++i) ws.voiceSlots.setCaption(i, stored->voices[static_cast<size_t>(i)]);
}

void GridClicked(Workspace& ws) {
    const int row = ws.table.selectedRow();
    // A click that starts an edit in the row being worked on keeps the voices just chosen.
    if (row >= 0 && row == ws.voiceSlots.row()) return;
    ShowRowVoices(ws, row);
}

}  // namespace zarvo
