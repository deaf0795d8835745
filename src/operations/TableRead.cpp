#include "operations/TableRead.h"

#include "model/GridRows.h"
#include "operations/RowClick.h"
#include "operations/Workspace.h"

#include <algorithm>
#include <limits>

namespace zarvo {

namespace {

// Rows per query of a step: the clock is looked at between two queries.
constexpr int kRowsPerQuery = 256;

}  // namespace

TableRead::TableRead(Workspace& ws, QObject* parent)
    : QObject(parent), m_ws(ws), m_file(ws.currentName()) {
    m_next.setSingleShot(true);
    m_next.setInterval(0);
    connect(&m_next, &QTimer::timeout, this, [this] { step(); });
}

TableRead::~TableRead() = default;

void TableRead::checkPath(std::string_view path, int rowNumber, int slot) {
    if (path.empty()) return;
    auto it = m_present.find(path);
    if (it == m_present.end())
        it = m_present
                 .emplace(std::string(path), MissingVoiceList::FindVoiceFile(QString::fromUtf8(
                                                 path.data(), qsizetype(path.size()))))
                 .first;
    if (!it->second)
        m_missing.push_back(
            {QString::fromUtf8(path.data(), qsizetype(path.size())), rowNumber, slot});
}

int TableRead::take(const RelationRow& row, const RelationStore::VoicePathBytes& paths,
                    int rowNumber) {
    if (row.code != m_previousCode) {
        m_marker ^= 1;
        m_previousCode = row.code;
    }
    // Rows of one installation share most of their source files (the notice voice above all),
    // so each distinct path is looked at once per read; a missing one is noted with its row
    // and slot, once. No voice path is kept past its check.
    checkPath(paths[0], rowNumber, VoiceSlots::kNotice);
    for (int v = 0; v < 8; ++v) checkPath(paths[static_cast<size_t>(v) + 1], rowNumber, v);
    return m_marker;
}

void TableRead::readWhole() {
    GridRows gridRows;
    const bool read = m_ws.store.VisitFileRows(
        m_file, [&](RelationRow&& row, const RelationStore::VoicePathBytes& paths) {
            const int marker = take(row, paths, gridRows.size() + 1);
            gridRows.append(row, marker);
            // The name as the packed rows hold it: one copy of each distinct text.
            const QString& name = gridRows.text(gridRows.size() - 1, ColName - ColCode);
            if (!name.isEmpty()) m_names << name;
            m_lastName = name;
        });
    m_rows = gridRows.size();
    // Half a file would look like the whole of it: a failed read shows none.
    m_ws.table.setRows(read ? std::move(gridRows) : GridRows());
    finish(read);
}

void TableRead::startSteps() {
    m_ids = m_ws.store.FileIdRange(m_file);
    m_lastId = std::numeric_limits<qint64>::min();
    m_ws.table.clearRows();
    step();
}

bool TableRead::step() {
    if (m_finished) return false;
    m_next.stop();
    const Workspace::ReadSteps limits = m_ws.readSteps;
    const int most = std::max(1, limits.rows);
    const qint64 start = m_ws.clock.nowMs();
    std::vector<RelationRow> rows;
    std::vector<int> markers;
    bool read = true;
    bool more = true;
    while (more && int(rows.size()) < most) {
        const int want = std::min(kRowsPerQuery, most - int(rows.size()));
        const size_t before = rows.size();
        read = m_ws.store.VisitFileRowsAfter(
            m_file, m_lastId, want,
            [&](RelationRow&& row, const RelationStore::VoicePathBytes& paths) {
                markers.push_back(take(row, paths, m_rows + int(rows.size()) + 1));
                rows.push_back(std::move(row));
            },
            &m_lastId);
        if (!read) break;
        more = int(rows.size() - before) == want;
        if (limits.budgetMs > 0 && m_ws.clock.nowMs() - start >= limits.budgetMs) break;
    }
    if (!read) {
        m_ws.table.clearRows();
        finish(false);
        return false;
    }
    const int first = m_rows;
    m_ws.table.appendRows(rows, markers);
    m_rows += int(rows.size());
    // The names as the table's packed rows hold them: one copy of each distinct text.
    for (int r = first; r < m_rows; ++r) {
        const QString name = m_ws.table.cell(r, ColName);
        if (!name.isEmpty()) m_names << name;
        m_lastName = name;
    }
    if (more) {
        m_ws.setProgress(percent());
        m_next.start();
        return true;
    }
    finish(true);
    return false;
}

void TableRead::stop() {
    m_next.stop();
    m_finished = true;
}

int TableRead::percent() const {
    if (m_finished) return 100;
    if (!m_ids || m_rows == 0) return 0;
    const qint64 span = m_ids->last - m_ids->first + 1;
    const qint64 done = m_lastId - m_ids->first + 1;
    return static_cast<int>(std::clamp<qint64>(done * 100 / std::max<qint64>(1, span), 0, 99));
}

void TableRead::finish(bool read) {
    m_finished = true;
    m_next.stop();
    if (!read) {
        m_rows = 0;
        m_names.clear();
        m_lastName.clear();
        m_missing.clear();
    }
    // Both editor kinds list the file's display texts in table order, duplicates kept. The
    // cancel editors close with an empty item, the display-text editor with the last row's text.
    QStringList cancelItems = m_names;
    cancelItems << QString();
    QStringList displayItems = std::move(m_names);
    displayItems << m_lastName;
    m_ws.table.setEditorItems(displayItems, cancelItems);

    for (const MissingEntry& m : m_missing) m_ws.missing.recordMissing(m.path, m.rowNumber, m.slot);
    m_missing.clear();
    // A row the user picked while the rows came in stays selected; else the last row.
    if (m_rows > 0 && m_ws.table.selectedRow() < 0) m_ws.table.setSelectedRow(m_rows - 1);
    // An empty file records no missing path either, so its missing-voice window goes too.
    m_ws.missing.endOfLoad();
    Q_EMIT readEnded();
}

}  // namespace zarvo
