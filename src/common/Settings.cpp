#include "common/Settings.h"

#include "common/WriteFailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace zarvo {

namespace {
QString key(const QString& section, const QString& name) {
    return section + QLatin1Char('/') + name;
}

// The profile's file as it is now, or none when it does not exist.
std::optional<struct stat> fileState(const QByteArray& path) {
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) return std::nullopt;
    return st;
}

// True when b's millisecond (what QSettings compares) is not after a's. The file system stamps a
// file with a coarse clock (a few milliseconds a tick), so a newer file can carry an older time.
bool notLaterMillisecond(const timespec& a, const timespec& b) {
    const long am = a.tv_nsec / 1000000, bm = b.tv_nsec / 1000000;
    return b.tv_sec < a.tv_sec || (b.tv_sec == a.tv_sec && bm <= am);
}

// An exclusive flock(2) lock on a file beside the profile, for the object's life; the system
// lets go of it when the process ends in any way. QSettings' own lock covers only its sync,
// not a read and the write that follows it.
class UpdateLock {
public:
    explicit UpdateLock(const QString& profile) {
        QDir().mkpath(QFileInfo(profile).absolutePath());
        const QByteArray path = QFile::encodeName(profile + QStringLiteral(".update-lock"));
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0) return;
        int rc;
        do {
            rc = ::flock(m_fd, LOCK_EX);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~UpdateLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

private:
    int m_fd = -1;
};
}  // namespace

IniSettings::IniSettings()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("Lumaro"), QStringLiteral("Zarvo"))) {}

IniSettings::IniSettings(const QString& path)
    : m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

IniSettings::~IniSettings() = default;

int IniSettings::readInt(const QString& section, const QString& name, int def) {
    const QVariant v = m_settings->value(key(section, name));
    if (!v.isValid()) return def;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : def;
}

QString IniSettings::readText(const QString& section, const QString& name, const QString& def) {
    const QVariant v = m_settings->value(key(section, name));
    return v.isValid() ? v.toString() : def;
}

bool IniSettings::writeInt(const QString& section, const QString& name, int value) {
    return write(key(section, name), value);
}

bool IniSettings::writeText(const QString& section, const QString& name, const QString& value) {
    return write(key(section, name), value);
}

bool IniSettings::write(const QString& key, const QVariant& value) {
    if (m_inUpdate) {
        m_settings->setValue(key, value);
        return true;
    }
    return update([&](Settings&) {
        m_settings->setValue(key, value);
        return true;
    });
}

bool IniSettings::update(const std::function<bool(Settings&)>& step) {
    if (m_inUpdate) return step(*this);
    // Without the lock (a folder that cannot hold its file) the write goes on alone; it then
    // fails with the cause, or gets through as before.
    const UpdateLock lock(m_settings->fileName());
    // QSettings keeps its first error for good, so after a failure a fresh object (which reads
    // the file again) tells whether this write gets through. Values that did not reach the
    // file stay in Qt's cache of it and go with the next sync that succeeds.
    if (m_settings->status() != QSettings::NoError)
        m_settings = std::make_unique<QSettings>(m_settings->fileName(), QSettings::IniFormat);
    // The latest values: QSettings reads the file again when its size or time changed, which
    // every write below makes sure of.
    m_settings->sync();
    m_inUpdate = true;
    const bool stepped = step(*this);
    m_inUpdate = false;
    return sync() && stepped;
}

bool IniSettings::sync() {
    const QByteArray native = QFile::encodeName(m_settings->fileName());
    const std::optional<struct stat> before = fileState(native);
    m_settings->sync();
    // A format error is about what was read; the file was written all the same.
    if (m_settings->status() != QSettings::AccessError) {
        // A file rewritten within the same tick of the file system's clock and of the same
        // size looks unchanged to QSettings in another program, which would then write its
        // older copy over it: the new file's time is moved on to one millisecond past the old
        // one, so that under the lock every write has a later time than the one before.
        // QSettings writes a new file in place of the old one when it writes at all.
        const std::optional<struct stat> after = fileState(native);
        if (before && after && after->st_ino != before->st_ino &&
            notLaterMillisecond(before->st_mtim, after->st_mtim)) {
            timespec times[2] = {{0, UTIME_OMIT}, before->st_mtim};
            times[1].tv_nsec += 1000000;
            if (times[1].tv_nsec >= 1000000000) {
                times[1].tv_nsec -= 1000000000;
                ++times[1].tv_sec;
            }
            ::utimensat(AT_FDCWD, native.constData(), times, 0);
        }
        return true;
    }
    const QString path = m_settings->fileName();
    m_failure =
        QCoreApplication::translate("Settings", "设置文件 %1 无法写入（%2），设置没有保存！")
            .arg(path, writeFailureCause(path));
    return false;
}

QString IniSettings::fileName() const {
    return m_settings->fileName();
}

}  // namespace zarvo
