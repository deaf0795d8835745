/*
 * Holds the rows of the open file while they are edited and knows which ones differ from their
 * loaded state. The user's setters apply a rule where one exists and end in setField(), which
 * saves the packed row in m_loaded before its first change, writes the text and signals the cell.
 * A load empties that map; markStored() and replaceRow() drop one entry. To carry edits over a
 * reload, unstoredEdits() must be called before it and restoreEdits() after it; they travel as
 * plain texts because the packed form belongs to the rows being replaced.
 */
#include "model/CorrespondenceTable.h"

#include "common/KeyTypes.h"
#include "model/GridRules.h"

#include <algorithm>

namespace zarvo {

CorrespondenceTable::CorrespondenceTable(QObject* parent) : QObject(parent) {}

QStringList CorrespondenceTable::headings() {
    QStringList out{QStringLiteral("编号")};
    for (int t = 0; t < kGridTextCount; ++t) out << QString::fromUtf8(gridTextColumn(t).heading);
    return out;
}

QStringList CorrespondenceTable::shownHeadings() {
    QStringList out{tr("编号")};
    for (int t = 0; t < kGridTextCount; ++t) out << tr(gridTextColumn(t).heading);
    return out;
}

bool CorrespondenceTable::isEditableColumn(int col) {
    // Texts are counted from the code column, so the number column gives -1 and is refused as not
    // editable.
    const int t = col - ColCode;
    return t >= 0 && t < kGridTextCount && gridTextColumn(t).editable;
}

namespace {

// The packed text of a GridColumn; -1 for the "编号" column and out of range.
int textOf(int col) {
    // ColCode (2) gives text 0 and ColCancel5 (13) gives text 11.
    return col >= ColCode && col <= ColCancel5 ? col - ColCode : -1;
}

}  // namespace

QString CorrespondenceTable::cell(int r, int col) const {
    if (!validRow(r)) return {};
    // The number is not stored but follows from the position: row 0 reads "1".
    if (col == ColNumber) return QString::number(r + 1);
    const int t = textOf(col);
    return t >= 0 ? m_rows.text(r, t) : QString();
}

int CorrespondenceTable::marker(int r) const {
    return validRow(r) ? m_rows.marker(r) : 0;
}

void CorrespondenceTable::keepLoaded(int r) {
    // An entry already there is left alone, so a second edit of the same row cannot replace the
    // loaded state with a half-edited one.
    m_loaded.try_emplace(r, m_rows.packed(r));
}

// A row without an entry has not changed, so its present packed form is also its loaded one. Read
// the result before changing the row, since it may refer to the live data.
const GridRows::Packed& CorrespondenceTable::loaded(int r) const {
    const auto it = m_loaded.find(r);
    return it != m_loaded.end() ? it->second : m_rows.packed(r);
}

// True also when the text was there already; false means only that the row or column cannot be
// addressed. The loaded state must be kept before setText(), or the changed row would be saved as
// the original.
bool CorrespondenceTable::setField(int r, int col, const QString& text) {
    const int t = textOf(col);
    if (!validRow(r) || t < 0) return false;
    if (m_rows.text(r, t) != text) {
        keepLoaded(r);
        m_rows.setText(r, t, text);
        Q_EMIT cellsChanged(r, col, col);
    }
    return true;
}

void CorrespondenceTable::setRows(const std::vector<GridRow>& rows) {
    GridRows packed;
    for (const GridRow& g : rows) packed.append(g);
    setRows(std::move(packed));
}

void CorrespondenceTable::setRows(GridRows rows) {
    Q_EMIT aboutToReset();
    m_rows = std::move(rows);
    // The entries are keyed by row index and hold packed rows of the old table, so they must go
    // before reset() lets listeners ask for edited rows.
    m_loaded.clear();
    Q_EMIT reset();
    // The old selection named a row that is gone.
    setSelectedRow(-1);
}

void CorrespondenceTable::appendRows(const std::vector<RelationRow>& rows,
                                     const std::vector<int>& markers) {
    // With no rows the announced range would end before it starts. Otherwise ten rows plus three
    // announce 10 to 12; rows already present keep their index, so the entries in m_loaded still
    // fit.
    if (rows.empty()) return;
    const int first = m_rows.size();
    Q_EMIT aboutToAppend(first, first + static_cast<int>(rows.size()) - 1);
    for (size_t i = 0; i < rows.size(); ++i)
        m_rows.append(rows[i], i < markers.size() ? markers[i] : 0);
    Q_EMIT appended();
}

void CorrespondenceTable::clearRows() {
    setRows(GridRows());
}

// An entry alone does not make a row edited, because its text may have been changed back; hence
// the comparison. The map has no order, so the result is sorted to follow the table.
std::vector<int> CorrespondenceTable::editedRows() const {
    std::vector<int> out;
    for (const auto& [r, was] : m_loaded)
        if (m_rows.packed(r) != was) out.push_back(r);
    std::sort(out.begin(), out.end());
    return out;
}

bool CorrespondenceTable::hasEditedRows() const {
    for (const auto& [r, was] : m_loaded)
        if (m_rows.packed(r) != was) return true;
    return false;
}

std::vector<CorrespondenceTable::RowEdit> CorrespondenceTable::unstoredEdits() const {
    std::vector<RowEdit> out;
    for (int r : editedRows()) {
        const GridRow was = m_rows.unpack(m_loaded.at(r));
        // The code and key come from the loaded state and the rest from the present one: a row
        // loaded with key 3 and changed to 5 is recorded under 3, the key a reload will bring
        // back.
        out.push_back(RowEdit{was.code, was.key, row(r)});
    }
    return out;
}

void CorrespondenceTable::markStored(int r) {
    if (validRow(r)) m_loaded.erase(r);
}

int CorrespondenceTable::restoreEdits(const std::vector<RowEdit>& edits) {
    int restored = 0;
    // Each row accepts one edit. When two loaded rows share code and key, the first edit takes the
    // upper row and the second edit the next one.
    std::vector<bool> taken(size_t(rows()), false);
    for (const RowEdit& e : edits) {
        // Texts no row has held cannot be a loaded row's code or key.
        const auto code = m_rows.find(e.code);
        const auto key = m_rows.find(e.loadedKey);
        if (!code || !key) continue;
        for (int r = 0; r < rows(); ++r) {
            // Compared with the loaded state, because an edit restored earlier in this loop may
            // have given its row another key.
            const GridRows::Packed& was = loaded(r);
            if (taken[static_cast<size_t>(r)] || was.texts[0] != *code || was.texts[1] != *key)
                continue;
            taken[static_cast<size_t>(r)] = true;
            // The reloaded state has to be kept before the edit is laid over it, or the row would
            // count as unedited.
            keepLoaded(r);
            GridRows::Packed edited = m_rows.pack(e.edited);
            edited.marker = m_rows.marker(r);
            m_rows.setPacked(r, edited);
            Q_EMIT cellsChanged(r, ColNumber, ColCancel5);
            ++restored;
            break;
        }
    }
    return restored;
}

bool CorrespondenceTable::setKey(int r, const QString& key) {
    if (!validRow(r)) return false;
    const QString stored = storedKey(key);
    // Like the display text: a key already there (from an older file) may stay as it is.
    if (stored.isEmpty()) return key == row(r).key && setField(r, ColKey, key);
    return setField(r, ColKey, stored);
}

bool CorrespondenceTable::setType(int r, const QString& type) {
    if (!validRow(r)) return false;
    // Runs before the type is written. If the grid applied the rule already at the pick, this pass
    // finds the cells empty and signals nothing.
    applyTypeRule(r, type);
    return setField(r, ColType, type);
}

void CorrespondenceTable::applyTypeRule(int r, const QString& pickedType) {
    if (!validRow(r) || pickedType == kTypeCall) return;
    bool changed = false;
    for (int col = ColName; col <= ColCancel5; ++col) {
        const int t = textOf(col);
        if (m_rows.text(r, t).isEmpty()) continue;
        // Kept once, just before the first cell is emptied. A row with nothing to empty gets
        // neither an entry nor a signal.
        if (!changed) keepLoaded(r);
        changed = true;
        m_rows.setText(r, t, QString());
    }
    if (changed) Q_EMIT cellsChanged(r, ColName, ColCancel5);
}

bool CorrespondenceTable::setName(int r, const QString& text, QString* message) {
    if (!validRow(r)) return false;
    // The rule judges a change only: a longer text already there (from the host) may stay.
    if (text != row(r).name && !acceptDisplayText(text, message)) return false;
    return setField(r, ColName, text);
}

bool CorrespondenceTable::setDisplayMode(int r, const QString& mode) {
    return setField(r, ColDisplay, mode);
}

bool CorrespondenceTable::setCancel(int r, int index, const QString& target) {
    // Needed although setField() checks the column: index -1 would land on the voice file column,
    // which setField() accepts.
    if (index < 0 || index >= 5) return false;
    return setField(r, ColCancel1 + index, target);
}

bool CorrespondenceTable::setEditableCell(int r, int col, const QString& text, QString* message) {
    switch (col) {
        case ColKey:
            return setKey(r, text);
        case ColType:
            return setType(r, text);
        case ColName:
            return setName(r, text, message);
        case ColDisplay:
            return setDisplayMode(r, text);
        default:
            if (col >= ColCancel1 && col <= ColCancel5) return setCancel(r, col - ColCancel1, text);
            return false;
    }
}

void CorrespondenceTable::replaceRow(int r, const GridRow& replacement) {
    if (!validRow(r)) return;
    m_rows.setPacked(r, m_rows.pack(replacement));
    // The replacement becomes the row's new starting point, so an edit pending on this row is
    // forgotten. The marker is replaced along with the texts.
    m_loaded.erase(r);
    Q_EMIT cellsChanged(r, ColNumber, ColCancel5);
}

void CorrespondenceTable::setEditorItems(const QStringList& displayItems,
                                         const QStringList& cancelItems) {
    m_displayItems = displayItems;
    m_cancelItems = cancelItems;
    Q_EMIT editorItemsChanged();
}

QStringList CorrespondenceTable::keyItems() {
    QStringList items;
    for (int k = 1; k <= kMaxKeyCount; ++k) items << QString::number(k);
    return items;
}

QStringList CorrespondenceTable::editorItems(int r, int col) const {
    QStringList items = editorItems(col);
    if (col != ColKey || !validRow(r)) return items;
    // A key outside the list (a learned single key: 0, A to F) stands first, so that the
    // editor shows it and closing the list without a pick keeps it.
    const QString key = row(r).key;
    if (!key.isEmpty() && !items.contains(key)) items.prepend(key);
    return items;
}

QStringList CorrespondenceTable::editorItems(int col) const {
    switch (col) {
        case ColKey:
            return keyItems();
        case ColType:
            return keyTypeItems();
        case ColName:
            return m_displayItems;
        case ColDisplay:
            return displayModeItems();
        default:
            if (col >= ColCancel1 && col <= ColCancel5) return m_cancelItems;
            return {};
    }
}

void CorrespondenceTable::setSelectedRow(int r) {
    if (!validRow(r)) r = -1;
    if (r == m_selectedRow) return;
    m_selectedRow = r;
    Q_EMIT selectedRowChanged(r);
}

// The code is looked up once and rows are then compared by its id rather than by text. A code
// without an id is in no row.
int CorrespondenceTable::findCaller(const QString& code) const {
    const auto id = m_rows.find(code);
    if (!id) return -1;
    for (int r = 0; r < rows(); ++r) {
        if (m_rows.packed(r).texts[0] == *id) return r;
    }
    return -1;
}

bool CorrespondenceTable::hasKey(const QString& code, const QString& key) const {
    const auto codeId = m_rows.find(code);
    const auto keyId = m_rows.find(key);
    if (!codeId || !keyId) return false;
    for (int r = 0; r < rows(); ++r) {
        const GridRows::Packed& p = m_rows.packed(r);
        // Text 0 is the caller code and text 1 the key, the same order as ColCode and ColKey.
        if (p.texts[0] == *codeId && p.texts[1] == *keyId) return true;
    }
    return false;
}

int CorrespondenceTable::voiceNumber(int r) const {
    for (int j = rows() - 1; j >= 0; --j) {
        const QString& file = m_rows.text(j, textOf(ColMp3Name));
        if (file.isEmpty()) continue;
        // The search starts at the table's last row, not at r, so the distance can be negative. If
        // the file name in row 4 yields 12, row 6 gets 12 + 2 = 14 and row 3 gets 12 - 1 = 11.
        return keyCountFromText(file.left(3)) + (r - j);
    }
    return r;
}

}  // namespace zarvo
