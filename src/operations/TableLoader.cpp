#include "operations/TableLoader.h"

#include "operations/RowClick.h"
#include "operations/Workspace.h"

#include <QHash>

#include <vector>

namespace zarvo {

namespace {

void loadRows(Workspace& ws) {
    CorrespondenceTable& table = ws.table;
    table.clearRows();

    const std::vector<RelationRow> rows = ws.store.SelectFileRows(ws.currentName());

    // Both editor kinds list the file's display texts in table order, duplicates kept. The
    // cancel editors close with an empty item, the display-text editor with the last row's text.
    QStringList names;
    for (const RelationRow& r : rows) {
        if (!r.name.isEmpty()) names << r.name;
    }
    QStringList cancelItems = names;
    cancelItems << QString();
    QStringList displayItems = names;
    displayItems << (rows.empty() ? QString() : rows.back().name);
    table.setEditorItems(displayItems, cancelItems);

    std::vector<GridRow> gridRows;
    gridRows.reserve(rows.size());

    // Rows of one installation share most of their source files (the notice voice above all),
    // so each distinct path is looked at on disk once per load. A present path costs a lookup
    // and nothing more; a missing one is recorded with its row and slot, once.
    QHash<QString, bool> present;
    auto check = [&](const QString& path, size_t r, int slot) {
        if (path.isEmpty()) return;
        auto it = present.constFind(path);
        if (it == present.constEnd())
            it = present.insert(path, MissingVoiceList::FindVoiceFile(path));
        if (!*it) ws.missing.recordMissing(path, static_cast<int>(r + 1), slot);
    };

    int marker = 1;
    QString previousCode;
    for (size_t r = 0; r < rows.size(); ++r) {
        const RelationRow& row = rows[r];
        if (row.code != previousCode) {
            marker ^= 1;
            previousCode = row.code;
        }
        gridRows.push_back(GridRow{row.code, row.key, row.type, row.name, row.display, row.folder,
                                   row.mp3Name, row.cancels, marker});

        check(row.noticeVoice, r, VoiceSlots::kNotice);
        for (int v = 0; v < 8; ++v) check(row.voices[static_cast<size_t>(v)], r, v);
    }
    table.setRows(std::move(gridRows));

    if (!rows.empty()) table.setSelectedRow(static_cast<int>(rows.size()) - 1);
    // An empty file records no missing path either, so its missing-voice window goes too.
    ws.missing.endOfLoad();
}

}  // namespace

void LoadTable(Workspace& ws) {
    loadRows(ws);
    ShowRowVoices(ws, ws.table.selectedRow());
}

void ReloadTable(Workspace& ws) {
    ReloadTable(ws, ws.table.unstoredEdits());
}

void ReloadTable(Workspace& ws, const std::vector<CorrespondenceTable::RowEdit>& edits) {
    loadRows(ws);
    ws.table.restoreEdits(edits);
    ShowRowVoices(ws, ws.table.selectedRow());
}

}  // namespace zarvo
