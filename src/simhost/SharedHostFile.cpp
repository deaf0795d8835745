#include "simhost/SharedHostFile.h"

#include "common/RegularFile.h"
#include "simhost/EmulatedHost.h"
#include "simhost/HostStateFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <sys/stat.h>

#include <algorithm>
#include <optional>

namespace zarvo {

namespace {
// Another process holds the lock for one command line run or one report at most.
constexpr int kLockWaitMs = 10000;

QString tooBig() {
    return QStringLiteral("larger than %1 bytes, not a state file").arg(SharedHostFile::kSizeLimit);
}
}  // namespace

QString SharedHostFile::notRegularReason(const QString& path) {
    struct stat st {};
    // A symbolic link counts as what it points to, as every read and write follows it.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    if (S_ISREG(st.st_mode)) return {};
    return S_ISDIR(st.st_mode)
               ? QStringLiteral("a folder, not a state file")
               : QStringLiteral("not a regular file (a FIFO, a device or a socket)");
}

SharedHostFile::SharedHostFile(EmulatedHost& host, QString path)
    : m_host(host), m_path(std::move(path)) {}

SharedHostFile::~SharedHostFile() {
    while (m_holds > 0) release();
}

bool SharedHostFile::hold(QString* error) {
    if (m_holds > 0) {
        ++m_holds;
        return true;
    }
    // Nothing is made beside a device or a FIFO, nor waited for on it.
    const QString notRegular = notRegularReason(m_path);
    if (!notRegular.isEmpty()) {
        if (error) *error = notRegular;
        return false;
    }
    m_lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
    // Only a lock whose process has died is stale, however long a live one holds it.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(kLockWaitMs)) {
        if (error) {
            switch (m_lock->error()) {
                case QLockFile::LockFailedError:
                    *error = QStringLiteral("%1.lock is held by another process").arg(m_path);
                    break;
                case QLockFile::PermissionError:
                    *error = QStringLiteral("cannot make %1.lock: Permission denied").arg(m_path);
                    break;
                default:
                    *error = QStringLiteral("cannot make %1.lock").arg(m_path);
                    break;
            }
        }
        m_lock.reset();
        return false;
    }
    m_holds = 1;
    return true;
}

void SharedHostFile::release() {
    if (m_holds == 0) return;
    if (--m_holds == 0) m_lock.reset();  // unlocks
}

namespace {

const QString kTableGeneration = QStringLiteral("tableGeneration");
const QString kTableSize = QStringLiteral("tableSize");
const QString kTableFile = QStringLiteral("tableFile");

// A name of a file in the state file's own folder.
bool isNameInFolder(const QString& name) {
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/'));
}

// The bytes of a regular file of at most kSizeLimit bytes; false with the reason otherwise.
bool readRegular(const QString& path, QByteArray* out, QString* error) {
    // Only a regular file of a state's size: a FIFO would block the read, a device such as
    // /dev/zero never end.
    RegularFile file;
    switch (file.open(path)) {
        case RegularFile::Status::Ok:
            break;
        case RegularFile::Status::NotRegular:
            if (error) *error = SharedHostFile::notRegularReason(path);
            if (error && error->isEmpty()) *error = QStringLiteral("not a regular file");
            return false;
        case RegularFile::Status::CannotOpen:
            if (error) *error = SharedHostFile::notRegularReason(path);
            if (error && error->isEmpty()) *error = QStringLiteral("cannot be opened for reading");
            return false;
    }
    if (file.size() > SharedHostFile::kSizeLimit) {
        if (error) *error = tooBig();
        return false;
    }
    std::optional<QByteArray> read = file.readRest();
    if (!read) {
        if (error) *error = QStringLiteral("read error");
        return false;
    }
    *out = std::move(*read);
    return true;
}

bool writeWhole(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error) *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

// Equal bytes; two copies of one image share their data, which spares reading it through.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

}  // namespace

QString SharedHostFile::besideState(const QString& name) const {
    return QFileInfo(m_path).dir().filePath(name);
}

bool SharedHostFile::readLatest(QString* error) {
    if (!QFile::exists(m_path)) {
        m_seen.clear();
        m_seenValid = true;
        m_tableKnown = false;
        m_tablePath.clear();
        return true;
    }
    QByteArray bytes;
    if (!readRegular(m_path, &bytes, error)) return false;
    if (m_seenValid && bytes == m_seen) return true;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError
                         ? parseError.errorString()
                         : QStringLiteral("not a JSON object");
        return false;
    }
    const QJsonObject o = doc.object();
    if (!o.contains(kTableGeneration)) {
        // The image inside the state, as earlier versions kept it.
        if (!hoststate::fromJson(m_host, o, error)) return false;
        m_tableKnown = false;
        m_tablePath.clear();
    } else {
        const qint64 generation = o.value(kTableGeneration).toInteger(-1);
        // Without a file named, the table of an earlier version's "FILE.table".
        QString path = m_path + QStringLiteral(".table");
        if (o.contains(kTableFile)) {
            const QString name = o.value(kTableFile).toString();
            if (!isNameInFolder(name)) {
                if (error) *error = QStringLiteral("names no table file beside it");
                return false;
            }
            path = besideState(name);
        }
        QByteArray table = m_table;
        if (!m_tableKnown || generation != m_tableGeneration || path != m_tablePath) {
            QString why;
            if (!readRegular(path, &table, &why)) {
                if (error) *error = QStringLiteral("table file: %1").arg(why);
                return false;
            }
            if (table.size() != o.value(kTableSize).toInteger(-1)) {
                if (error)
                    *error = QStringLiteral("table file holds %1 bytes, not %2")
                                 .arg(table.size())
                                 .arg(o.value(kTableSize).toInteger(-1));
                return false;
            }
        }
        if (!hoststate::fromJson(m_host, o, error, &table)) return false;
        m_table = table;
        m_tableGeneration = generation;
        m_tablePath = path;
        m_tableKnown = true;
        m_lastGeneration = std::max(m_lastGeneration, generation);
    }
    m_seen = bytes;
    m_seenValid = true;
    return true;
}

bool SharedHostFile::writeTable(QString* error) {
    const QByteArray image = m_host.tableImage();
    // An earlier version's "FILE.table" is copied into a file of its generation's name.
    if (m_tableKnown && m_tablePath != m_path + QStringLiteral(".table") &&
        sameBytes(image, m_table))
        return true;
    // Never a generation that any process saw before, even after the state file was lost or
    // set aside: one past the last seen, and at least the time in milliseconds. Its file is
    // one that no state file names.
    const qint64 generation = std::max(m_lastGeneration + 1, QDateTime::currentMSecsSinceEpoch());
    const QString path =
        besideState(QFileInfo(m_path).fileName() + QStringLiteral(".table-%1").arg(generation));
    // Nothing but a table file of this program's is replaced.
    const QString notRegular = notRegularReason(path);
    if (!notRegular.isEmpty()) {
        if (error) *error = QStringLiteral("table file: %1").arg(notRegular);
        return false;
    }
    m_lastGeneration = generation;
    if (!writeWhole(path, image, error)) return false;
    m_table = image;
    m_tableGeneration = generation;
    m_tablePath = path;
    m_tableKnown = true;
    return true;
}

namespace {
// Removes the file at path when it is a regular file, never a link, a FIFO or a device of that
// name. One left behind is never read; the next sweep tries again.
void removeRegular(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        QFile::remove(path);
}
}  // namespace

void SharedHostFile::removeUnnamedTables() {
    m_tablesSwept = true;
    const QFileInfo state(m_path);
    const QRegularExpression generations(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(state.fileName()) + QStringLiteral("\\.table-[0-9]+")));
    const QDir folder = state.dir();
    const QString named = QFileInfo(m_tablePath).fileName();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (name != named && generations.match(name).hasMatch())
            removeRegular(folder.filePath(name));
    }
}

bool SharedHostFile::writeBack(QString* error) {
    // The new file would replace a device or a FIFO in its place.
    const QString notRegular = notRegularReason(m_path);
    if (!notRegular.isEmpty()) {
        if (error) *error = notRegular;
        return false;
    }
    const QString namedBefore = m_tableKnown ? m_tablePath : QString();
    if (!writeTable(error)) return false;
    QJsonObject o = hoststate::toJson(m_host, hoststate::TableForm::Apart);
    o[kTableGeneration] = m_tableGeneration;
    o[kTableSize] = m_table.size();
    o[kTableFile] = QFileInfo(m_tablePath).fileName();
    const QByteArray bytes = QJsonDocument(o).toJson(QJsonDocument::Indented);
    if (m_seenValid && bytes == m_seen && QFile::exists(m_path)) return true;
    if (!writeWhole(m_path, bytes, error)) {
        // The state still names the table it named; the file just written is left to a
        // sweep, and the next write starts from a new one.
        if (m_tablePath != namedBefore) {
            m_tableKnown = false;
            m_tablePath.clear();
        }
        return false;
    }
    m_seen = bytes;
    m_seenValid = true;
    // The table files the state no longer names: the one it named before, and any a process
    // killed before its state was written left behind. An earlier version's "FILE.table" only
    // once the state that named it is replaced.
    if (m_tablePath != namedBefore || !m_tablesSwept) removeUnnamedTables();
    if (!namedBefore.isEmpty() && namedBefore != m_tablePath &&
        namedBefore == m_path + QStringLiteral(".table"))
        removeRegular(namedBefore);
    return true;
}

bool SharedHostFile::load(QString* error) {
    if (!QFile::exists(m_path)) return true;
    if (!hold(error)) return false;
    const bool ok = readLatest(error);
    release();
    return ok;
}

bool SharedHostFile::setAsideDamaged(QString* error) {
    // Only a file this program wrote is moved: never a device or a FIFO put in its place.
    const QString notRegular = notRegularReason(m_path);
    if (!notRegular.isEmpty()) {
        if (error) *error = notRegular;
        return false;
    }
    QFile::remove(damagedPath());
    QFile file(m_path);
    if (!file.rename(damagedPath())) {
        if (error) *error = file.errorString();
        return false;
    }
    m_seenValid = false;
    m_tableKnown = false;  // the table goes to a new file with the fresh state
    m_tablePath.clear();
    return true;
}

bool SharedHostFile::update(const std::function<void(EmulatedHost&)>& change, QString* error) {
    // The window's host jobs update from their own thread, its panel and refresh from the
    // window's.
    const std::lock_guard<std::recursive_mutex> threads(m_threadLock);
    // The host stays as the file left it while this runs, for the panel's reads between.
    const auto host = m_host.hold();
    QString reason;
    if (!hold(&reason)) {
        if (change) change(m_host);
        m_lastError = reason;
        if (error) *error = reason;
        return false;
    }
    bool ok = true;
    if (!readLatest(&reason)) {
        // Damaged meanwhile: keep it aside, the host's own state replaces it.
        ok = false;
        m_lastError = reason;
        if (QFile::exists(m_path) && notRegularReason(m_path).isEmpty()) setAsideDamaged();
    }
    if (change) change(m_host);
    QString writeReason;
    if (!writeBack(&writeReason)) {
        ok = false;
        reason = writeReason;
    }
    release();
    m_lastError = ok ? QString() : reason;
    if (!ok && error) *error = reason;
    return ok;
}

}  // namespace zarvo
