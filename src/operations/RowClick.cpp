#include "operations/RowClick.h"

#include "common/KeyTypes.h"
#include "operations/Workspace.h"

namespace zarvo {

void ShowRowVoices(Workspace& ws, int row) {
    ws.clearVoiceSlots();
    if (!ws.table.validRow(row)) return;
    const GridRow& g = ws.table.row(row);
    if (g.type != kTypeCall) return;
    const auto stored = ws.store.SelectRow(g.code, g.key, ws.currentName());
    if (!stored) return;
    ws.voiceSlots.setCaption(VoiceSlots::kNotice, stored->noticeVoice);
    for (int i = 0; i < 8; ++i) ws.voiceSlots.setCaption(i, stored->voices[static_cast<size_t>(i)]);
}

}  // namespace zarvo
