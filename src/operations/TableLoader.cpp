#include "operations/TableLoader.h"

#include "operations/RowClick.h"
#include "operations/Workspace.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace zarvo {

namespace {

// Hashes a voice path's bytes, whether held or only looked at.
struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
};

struct MissingEntry {
    QString path;
    int rowNumber;
    int slot;
};

void loadRows(Workspace& ws) {
    CorrespondenceTable& table = ws.table;
    table.clearRows();

    GridRows gridRows;
    QStringList names;
    QString lastName;

    // Rows of one installation share most of their source files (the notice voice above all),
    // so each distinct path is looked at on disk once per load. A present path costs a lookup
    // of its bytes as the store holds them and nothing more; a missing one is noted with its
    // row and slot, once. The rows come from the store one at a time and keep no voice path,
    // so a big file never sits in memory twice.
    std::unordered_map<std::string, bool, PathHash, std::equal_to<>> present;
    std::vector<MissingEntry> missing;
    auto check = [&](std::string_view path, int rowNumber, int slot) {
        if (path.empty()) return;
        auto it = present.find(path);
        if (it == present.end())
            it = present
                     .emplace(std::string(path), MissingVoiceList::FindVoiceFile(QString::fromUtf8(
                                                     path.data(), qsizetype(path.size()))))
                     .first;
        if (!it->second)
            missing.push_back(
                {QString::fromUtf8(path.data(), qsizetype(path.size())), rowNumber, slot});
    };

    int marker = 1;
    QString previousCode;
    const bool read = ws.store.VisitFileRows(
        ws.currentName(), [&](RelationRow&& row, const RelationStore::VoicePathBytes& paths) {
            if (row.code != previousCode) {
                marker ^= 1;
                previousCode = row.code;
            }
            const int rowNumber = gridRows.size() + 1;
            check(paths[0], rowNumber, VoiceSlots::kNotice);
            for (int v = 0; v < 8; ++v) check(paths[static_cast<size_t>(v) + 1], rowNumber, v);

            gridRows.append(row, marker);
            // The name as the packed rows hold it: one copy of each distinct text.
            const QString& name = gridRows.text(gridRows.size() - 1, ColName - ColCode);
            if (!name.isEmpty()) names << name;
            lastName = name;
        });
    // Half a file would look like the whole of it: a failed read shows none.
    if (!read) {
        gridRows = GridRows();
        names.clear();
        lastName.clear();
        missing.clear();
    }

    // Both editor kinds list the file's display texts in table order, duplicates kept. The
    // cancel editors close with an empty item, the display-text editor with the last row's text.
    QStringList cancelItems = names;
    cancelItems << QString();
    QStringList displayItems = std::move(names);
    displayItems << lastName;
    table.setEditorItems(displayItems, cancelItems);

    for (const MissingEntry& m : missing) ws.missing.recordMissing(m.path, m.rowNumber, m.slot);
    const int rows = gridRows.size();
    table.setRows(std::move(gridRows));

    if (rows > 0) table.setSelectedRow(rows - 1);
    // An empty file records no missing path either, so its missing-voice window goes too.
    ws.missing.endOfLoad();
}

// Each row's group marker by the rule loadRows applies (a new group at each change of code,
// the first code taken as a change unless it is empty), for the rows of one id range.
struct GroupMarkers {
    std::vector<std::uint8_t> markers;
    std::string firstCode, lastCode;
    bool read = false;
};

GroupMarkers readGroupMarkers(RelationStore& store, const QString& file,
                              RelationStore::IdRange range) {
    GroupMarkers g;
    int marker = 1;
    g.read = store.VisitFileCodes(
        file,
        [&g, &marker](std::string_view code) {
            const bool change = code != g.lastCode;
            if (change) {
                marker ^= 1;
                g.lastCode.assign(code);
            }
            if (g.markers.empty()) g.firstCode.assign(code);
            g.markers.push_back(static_cast<std::uint8_t>(marker));
        },
        range);
    return g;
}

// The markers of a whole file. A file read from an index of thousands of pages is read in two
// halves at once: the later half on a connection of its own on another thread, then joined
// to the first as though read after it. Where no second connection opens, in one piece.
std::optional<std::vector<std::uint8_t>> fileGroupMarkers(RelationStore& store, const QString& file,
                                                          RelationStore::IdRange ids) {
    const qint64 middle = ids.first + (ids.last - ids.first) / 2;
    GroupMarkers later;
    std::thread reader;
    // A connection in a write may hold the lock that a second one would wait on.
    if (middle < ids.last && !store.database().inTransaction())
        reader = std::thread([&] {
            RelationStore beside;
            if (!beside.openBeside(store)) return;
            later = readGroupMarkers(beside, file, {middle + 1, ids.last});
        });
    GroupMarkers g = readGroupMarkers(store, file, {ids.first, middle});
    if (reader.joinable()) reader.join();
    if (!g.read) return std::nullopt;
    if (middle < ids.last && !later.read) {
        later = readGroupMarkers(store, file, {middle + 1, ids.last});
        if (!later.read) return std::nullopt;
    }
    if (!later.markers.empty()) {
        // The later half's first row, read after the first half, starts a group when its code
        // differs from the first half's last; flip the half's markers to agree with that.
        const int lastMarker = g.markers.empty() ? 1 : g.markers.back();
        const std::uint8_t asRead = later.markers.front();
        const bool startsGroup = later.firstCode != g.lastCode;
        const std::uint8_t wanted =
            static_cast<std::uint8_t>(startsGroup ? lastMarker ^ 1 : lastMarker);
        const std::uint8_t flip = asRead ^ wanted;
        for (std::uint8_t m : later.markers) g.markers.push_back(m ^ flip);
    }
    return std::move(g.markers);
}

// The first view of a big file (Workspace::firstView): the file's last rows with their group
// markers, the rows above them empty, the last row selected. The codes come from an index,
// the last rows from one short query, so this costs a small part of reading the whole file.
void showFirstView(Workspace& ws) {
    const Workspace::FirstView want = ws.firstView;
    if (want.rows <= 0) return;
    // A file's rows lie between its first and its last id: fewer ids, fewer rows.
    const std::optional<RelationStore::IdRange> ids = ws.store.FileIdRange(ws.currentName());
    if (!ids || ids->last - ids->first + 1 <= std::max(want.fromFileRows, want.rows)) return;
    const std::optional<std::vector<std::uint8_t>> read =
        fileGroupMarkers(ws.store, ws.currentName(), *ids);
    if (!read) return;
    const std::vector<std::uint8_t>& markers = *read;
    const int total = static_cast<int>(markers.size());
    if (total <= want.fromFileRows || total <= want.rows) return;

    std::vector<RelationRow> tail;
    tail.reserve(static_cast<size_t>(want.rows));
    if (!ws.store.VisitFileTail(ws.currentName(), want.rows,
                                [&tail](RelationRow&& r) { tail.push_back(std::move(r)); }))
        return;
    const int first = total - static_cast<int>(tail.size());
    GridRows rows;
    rows.reserve(total);
    for (int r = 0; r < first; ++r) rows.appendEmpty(markers[static_cast<size_t>(r)]);
    for (auto it = tail.rbegin(); it != tail.rend(); ++it)
        rows.append(*it, markers[static_cast<size_t>(rows.size())]);
    ws.table.setRows(std::move(rows));
    ws.table.setSelectedRow(total - 1);
    Q_EMIT ws.firstViewReady();
}

}  // namespace

void LoadTable(Workspace& ws) {
    showFirstView(ws);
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
