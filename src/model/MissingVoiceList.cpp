/*
 * Collects voice paths that cannot be found and serves them as a two-column table model, together
 * with the state of the window showing them. During a load, paths gather in m_pending, with
 * m_pendingPaths filtering out repeats; endOfLoad() then moves them into m_entries, the rows that
 * views see. startOpen() discards both, so it has to come before the first path of a load is
 * recorded.
 */
#include "model/MissingVoiceList.h"

#include "model/VoiceSlots.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace zarvo {

namespace {

const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);

bool hasWildcard(const QString& s) {
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

}  // namespace

MissingVoiceList::MissingVoiceList(QObject* parent) : QAbstractTableModel(parent) {}

bool MissingVoiceList::FindVoiceFile(const QString& path) {
    // A null character would end the name early in the system call, so that another path would be
    // checked.
    if (path.isEmpty() || path.contains(QChar(0))) return false;
    if (!hasWildcard(path)) {
        // One look at the entry itself, without following a link: a dangling symbolic link is
        // still an entry of its folder.
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::symlink_status(
            std::filesystem::path(QFile::encodeName(path).toStdString()), error);
        // An entry that cannot be examined, for instance for want of permission, counts as
        // missing.
        return !error && std::filesystem::exists(status);
    }
    // Like a find-first, wildcards are matched in the last component only; a folder part
    // with wildcards cannot be searched.
    const QFileInfo fi(path);
    // "voice/00?.mp3" splits into folder "voice" and pattern "00?.mp3"; a path ending in a slash
    // leaves the pattern empty.
    const QString folder = fi.path();
    const QString pattern = fi.fileName();
    if (pattern.isEmpty() || hasWildcard(folder)) return false;
    const QDir dir(folder);
    if (!dir.exists()) return false;
    const QStringList hits = dir.entryList(
        {pattern}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return !hits.isEmpty();
}

void MissingVoiceList::recordMissing(const QString& path, int rowNumber, int slot) {
    if (path.isEmpty()) return;
    const qsizetype before = m_pendingPaths.size();
    m_pendingPaths.insert(path);
    // An unchanged size means the path was already in the set, which saves a separate lookup.
    if (m_pendingPaths.size() == before) return;
    m_pending.push_back(Entry{path, rowNumber, static_cast<std::int8_t>(slot), false});
}

void MissingVoiceList::CheckVoiceFile(const QString& path, int rowNumber, int slot) {
    if (path.isEmpty() || FindVoiceFile(path)) return;
    recordMissing(path, rowNumber, slot);
}

QString MissingVoiceList::where(const Entry& e) {
    return QCoreApplication::translate("MissingVoiceList", "错误语音对应项为:序号 %1,语音文件:%2")
        .arg(e.rowNumber)
        .arg(VoiceSlots::shownLabel(e.slot));
}

void MissingVoiceList::setState(WindowState state) {
    // Stored before the signal, so a slot that asks windowState() gets the new state.
    m_state = state;
    Q_EMIT windowStateChanged(state);
}

// The list is emptied before the signal goes out, so a window built in answer to it starts without
// old rows.
void MissingVoiceList::startOpen() {
    beginResetModel();
    m_entries.clear();
    m_pending.clear();
    m_pendingPaths.clear();
    endResetModel();
    // Emitted even when the window was already shown: the widget is recreated.
    setState(WindowState::Shown);
}

void MissingVoiceList::endOfLoad() {
    // With nothing listed and nothing recorded there is no change, and views are spared a reset.
    if (!m_entries.empty() || !m_pending.empty()) {
        beginResetModel();
        m_entries = std::move(m_pending);
        endResetModel();
    }
    // A moved-from vector has no guaranteed content; assigning an empty one makes pendingCount() 0
    // for the next load.
    m_pending = {};
    m_pendingPaths = {};
    // This can only end the window, a hidden one included; showing it is left to startOpen().
    if (m_entries.empty() && m_state != WindowState::None) setState(WindowState::None);
}

void MissingVoiceList::userClosed() {
    // Only a shown window becomes hidden, so a close arriving after endOfLoad() has set None
    // changes nothing.
    if (m_state == WindowState::Shown) setState(WindowState::Hidden);
}

void MissingVoiceList::rowClicked(int selectedRow) {
    // Any row outside the list counts as no selection: with three entries, 1 reddens the middle
    // row alone, while -1 or 3 reddens them all.
    const bool none = selectedRow < 0 || selectedRow >= int(m_entries.size());
    for (int i = 0; i < int(m_entries.size()); ++i) m_entries[i].red = none || i == selectedRow;
    if (!m_entries.empty()) {
        // One signal spans all rows and both columns, since the previously red row changes too; an
        // empty list has no valid index to give.
        Q_EMIT dataChanged(index(0, 0), index(int(m_entries.size()) - 1, 1), {Qt::BackgroundRole});
    }
}

QColor MissingVoiceList::rowColor(int row) const {
    if (row < 0 || row >= int(m_entries.size())) return {};
    return m_entries[row].red ? kRed : kWhite;
}

int MissingVoiceList::rowCount(const QModelIndex& parent) const {
    // Table cells have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int MissingVoiceList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

int MissingVoiceList::gridRow(int i) const {
    if (i < 0 || i >= count()) return -1;
    // Row numbers count from 1 and grid rows from 0: number 7 is grid row 6.
    return m_entries[static_cast<size_t>(i)].rowNumber - 1;
}

QVariant MissingVoiceList::data(const QModelIndex& index, int role) const {
    // Also rejects rows past the end and indexes of other models, which keeps the m_entries access
    // below in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry& e = m_entries[index.row()];
    switch (role) {
        case Qt::DisplayRole:
            return index.column() == kColumnPath ? e.path : where(e);
        case Qt::BackgroundRole:
            return e.red ? kRed : kWhite;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return {};
    }
}

QVariant MissingVoiceList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) {
        if (section == kColumnPath)
            return QCoreApplication::translate("MissingVoiceList", "mp3文件路径及名称");
        if (section == kColumnWhere)
            return QCoreApplication::translate("MissingVoiceList", "mp3文件的位置");
        return {};
    }
    if (role == Qt::TextAlignmentRole && (section == 0 || section == 1))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

}  // namespace zarvo
