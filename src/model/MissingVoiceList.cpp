#include "model/MissingVoiceList.h"

#include <QDir>
#include <QFileInfo>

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
    if (path.isEmpty() || path.contains(QChar(0))) return false;
    if (!hasWildcard(path)) {
        QFileInfo fi(path);
        // A dangling symbolic link is still an entry of its folder.
        return fi.exists() || fi.isSymLink();
    }
    // Like a find-first, wildcards are matched in the last component only; a folder part
    // with wildcards cannot be searched.
    const QFileInfo fi(path);
    const QString folder = fi.path();
    const QString pattern = fi.fileName();
    if (pattern.isEmpty() || hasWildcard(folder)) return false;
    const QDir dir(folder);
    if (!dir.exists()) return false;
    const QStringList hits = dir.entryList(
        {pattern}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return !hits.isEmpty();
}

void MissingVoiceList::CheckVoiceFile(const QString& path, const QString& rowNumber,
                                      const QString& slotLabel) {
    if (path.isEmpty() || FindVoiceFile(path)) return;
    const int at = std::min<int>(m_count, int(m_entries.size()));
    beginInsertRows(QModelIndex(), at, at);
    m_entries.insert(m_entries.begin() + at,
                     Entry{path,
                           QStringLiteral("错误语音对应项为:序号 ") + rowNumber +
                               QStringLiteral(",语音文件:") + slotLabel,
                           kWhite});
    endInsertRows();
    ++m_count;
}

void MissingVoiceList::setState(WindowState state) {
    m_state = state;
    Q_EMIT windowStateChanged(state);
}

void MissingVoiceList::startOpen() {
    beginResetModel();
    m_entries.clear();
    m_count = 0;
    endResetModel();
    // Emitted even when the window was already shown: the widget is recreated.
    setState(WindowState::Shown);
}

void MissingVoiceList::endOfLoad() {
    if (m_count == 0 && m_state != WindowState::None) setState(WindowState::None);
}

void MissingVoiceList::userClosed() {
    if (m_state == WindowState::Shown) setState(WindowState::Hidden);
}

void MissingVoiceList::rowClicked(int selectedRow) {
    const bool none = selectedRow < 0 || selectedRow >= int(m_entries.size());
    for (int i = 0; i < int(m_entries.size()); ++i) {
        m_entries[i].color = (none || i == selectedRow) ? kRed : kWhite;
    }
    if (!m_entries.empty()) {
        Q_EMIT dataChanged(index(0, 0), index(int(m_entries.size()) - 1, 1), {Qt::BackgroundRole});
    }
}

QColor MissingVoiceList::rowColor(int row) const {
    if (row < 0 || row >= int(m_entries.size())) return {};
    return m_entries[row].color;
}

int MissingVoiceList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

int MissingVoiceList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant MissingVoiceList::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry& e = m_entries[index.row()];
    switch (role) {
        case Qt::DisplayRole:
            return index.column() == kColumnPath ? e.path : e.where;
        case Qt::BackgroundRole:
            return e.color;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return {};
    }
}

QVariant MissingVoiceList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) {
        if (section == kColumnPath) return QStringLiteral("mp3文件路径及名称");
        if (section == kColumnWhere) return QStringLiteral("mp3文件的位置");
        return {};
    }
    if (role == Qt::TextAlignmentRole && (section == 0 || section == 1))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

}  // namespace zarvo
