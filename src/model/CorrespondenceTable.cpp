#include "model/CorrespondenceTable.h"

#include "common/KeyTypes.h"
#include "model/GridRules.h"

namespace zarvo {

CorrespondenceTable::CorrespondenceTable(QObject* parent) : QObject(parent) {}

QStringList CorrespondenceTable::headings() {
    return {QStringLiteral("编号"),     QStringLiteral("特征码"),   QStringLiteral("键值"),
            QStringLiteral("类型"),     QStringLiteral("显示内容"), QStringLiteral("显示方式"),
            QStringLiteral("语音目录"), QStringLiteral("语音文件"), QStringLiteral("取消1"),
            QStringLiteral("取消2"),    QStringLiteral("取消3"),    QStringLiteral("取消4"),
            QStringLiteral("取消5")};
}

QStringList CorrespondenceTable::shownHeadings() {
    return {tr("编号"),     tr("特征码"),   tr("键值"),     tr("类型"),  tr("显示内容"),
            tr("显示方式"), tr("语音目录"), tr("语音文件"), tr("取消1"), tr("取消2"),
            tr("取消3"),    tr("取消4"),    tr("取消5")};
}

bool CorrespondenceTable::isEditableColumn(int col) {
    switch (col) {
        case ColKey:
        case ColType:
        case ColName:
        case ColDisplay:
        case ColCancel1:
        case ColCancel2:
        case ColCancel3:
        case ColCancel4:
        case ColCancel5:
            return true;
        default:
            return false;
    }
}

QString* CorrespondenceTable::field(int r, int col) {
    if (!validRow(r)) return nullptr;
    GridRow& g = m_rows[static_cast<size_t>(r)];
    switch (col) {
        case ColCode:
            return &g.code;
        case ColKey:
            return &g.key;
        case ColType:
            return &g.type;
        case ColName:
            return &g.name;
        case ColDisplay:
            return &g.display;
        case ColFolder:
            return &g.folder;
        case ColMp3Name:
            return &g.mp3Name;
        default:
            if (col >= ColCancel1 && col <= ColCancel5)
                return &g.cancels[static_cast<size_t>(col - ColCancel1)];
            return nullptr;
    }
}

QString CorrespondenceTable::cell(int r, int col) const {
    if (!validRow(r)) return {};
    if (col == ColNumber) return QString::number(r + 1);
    const QString* f = const_cast<CorrespondenceTable*>(this)->field(r, col);
    return f ? *f : QString();
}

int CorrespondenceTable::marker(int r) const {
    return validRow(r) ? row(r).marker : 0;
}

bool CorrespondenceTable::setField(int r, int col, const QString& text) {
    QString* f = field(r, col);
    if (f == nullptr) return false;
    if (*f != text) {
        *f = text;
        Q_EMIT cellsChanged(r, col, col);
    }
    return true;
}

void CorrespondenceTable::setRows(std::vector<GridRow> rows) {
    Q_EMIT aboutToReset();
    m_rows = std::move(rows);
    for (GridRow& g : m_rows) g.marker = g.marker ? 1 : 0;
    m_loaded = m_rows;
    Q_EMIT reset();
    // The old selection named a row that is gone.
    setSelectedRow(-1);
}

void CorrespondenceTable::clearRows() {
    setRows({});
}

std::vector<int> CorrespondenceTable::editedRows() const {
    std::vector<int> out;
    for (int r = 0; r < rows(); ++r) {
        if (m_rows[static_cast<size_t>(r)] != m_loaded[static_cast<size_t>(r)]) out.push_back(r);
    }
    return out;
}

bool CorrespondenceTable::hasEditedRows() const {
    return m_rows != m_loaded;
}

std::vector<CorrespondenceTable::RowEdit> CorrespondenceTable::unstoredEdits() const {
    std::vector<RowEdit> out;
    for (int r : editedRows()) {
        const GridRow& loaded = m_loaded[static_cast<size_t>(r)];
        out.push_back(RowEdit{loaded.code, loaded.key, row(r)});
    }
    return out;
}

void CorrespondenceTable::markStored(int r) {
    if (validRow(r)) m_loaded[static_cast<size_t>(r)] = row(r);
}

int CorrespondenceTable::restoreEdits(const std::vector<RowEdit>& edits) {
    int restored = 0;
    std::vector<bool> taken(m_rows.size(), false);
    for (const RowEdit& e : edits) {
        for (int r = 0; r < rows(); ++r) {
            const GridRow& loaded = m_loaded[static_cast<size_t>(r)];
            if (taken[static_cast<size_t>(r)] || loaded.code != e.code || loaded.key != e.loadedKey)
                continue;
            taken[static_cast<size_t>(r)] = true;
            GridRow& g = m_rows[static_cast<size_t>(r)];
            const int marker = g.marker;
            g = e.edited;
            g.marker = marker;
            Q_EMIT cellsChanged(r, ColNumber, ColCancel5);
            ++restored;
            break;
        }
    }
    return restored;
}

bool CorrespondenceTable::setKey(int r, const QString& key) {
    return setField(r, ColKey, key);
}

bool CorrespondenceTable::setType(int r, const QString& type) {
    if (!validRow(r)) return false;
    applyTypeRule(r, type);
    return setField(r, ColType, type);
}

void CorrespondenceTable::applyTypeRule(int r, const QString& pickedType) {
    if (!validRow(r) || pickedType == kTypeCall) return;
    GridRow& g = m_rows[static_cast<size_t>(r)];
    bool changed = false;
    for (QString* f : {&g.name, &g.display, &g.folder, &g.mp3Name}) {
        changed = changed || !f->isEmpty();
        f->clear();
    }
    for (QString& c : g.cancels) {
        changed = changed || !c.isEmpty();
        c.clear();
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
    GridRow& g = m_rows[static_cast<size_t>(r)];
    g = replacement;
    g.marker = g.marker ? 1 : 0;
    m_loaded[static_cast<size_t>(r)] = g;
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

int CorrespondenceTable::findCaller(const QString& code) const {
    for (int r = 0; r < rows(); ++r) {
        if (row(r).code == code) return r;
    }
    return -1;
}

bool CorrespondenceTable::hasKey(const QString& code, const QString& key) const {
    for (const GridRow& g : m_rows) {
        if (g.code == code && g.key == key) return true;
    }
    return false;
}

int CorrespondenceTable::voiceNumber(int r) const {
    for (int j = rows() - 1; j >= 0; --j) {
        const QString& file = row(j).mp3Name;
        if (file.isEmpty()) continue;
        return keyCountFromText(file.left(3)) + (r - j);
    }
    return r;
}

}  // namespace zarvo
