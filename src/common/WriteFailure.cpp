/*
 * Replaces a file's whole content and puts a failed write into words for the user. The write keeps
 * the errno of the step that failed; the cause is then sought from the surest sign to the vaguest:
 * that errno, the state of the file system, the target itself, the system's error text, the
 * fallback.
 */
#include "common/WriteFailure.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zarvo {

namespace {

// Less room than this after a failed write means the disk ran full: the write that failed was
// larger than what was left.
constexpr unsigned long long kNearlyFullBytes = 64 * 1024;

// With only /a present, /a/b/c.txt is tried, then /a/b, then /a. The root is its own parent, which
// ends the climb.
QString nearestExisting(const QString& path) {
    QString probe = QFileInfo(path).absoluteFilePath();
    while (!QFileInfo::exists(probe)) {
        const QString up = QFileInfo(probe).path();
        if (up == probe) break;
        probe = up;
    }
    return probe;
}

QString fromErrno(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT:
            return cause::kDiskFull;
        case EROFS:
            return cause::kReadOnly;
        case EACCES:
        case EPERM:
            return cause::kNoPermission;
        case EISDIR:
            return cause::kIsFolder;
        default:
            return {};
    }
}

}  // namespace

QString writeFailureCause(const QString& path, int err, const QString& fallback) {
    const QString known = fromErrno(err);
    if (!known.isEmpty()) return known;

    const QString existing = nearestExisting(path);
    const QByteArray native = QFile::encodeName(existing);
    struct statvfs fs {};
    if (::statvfs(native.constData(), &fs) == 0) {
        if (fs.f_flag & ST_RDONLY) return cause::kReadOnly;
        // root may use the blocks kept back for it.
        const unsigned long long blocks = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
        // With 4096-byte blocks, 15 free (61440 bytes) count as full, 16 do not. Some file systems
        // report no inode total, hence the f_files test.
        if (blocks * fs.f_frsize < kNearlyFullBytes || (fs.f_files > 0 && fs.f_favail == 0))
            return cause::kDiskFull;
    }
    // Only for path itself: a parent reached by climbing is normally a folder.
    if (existing == QFileInfo(path).absoluteFilePath() && QFileInfo(existing).isDir())
        return cause::kIsFolder;
    if (::access(native.constData(), W_OK) != 0 && errno == EACCES) return cause::kNoPermission;
    if (err != 0) return QString::fromLocal8Bit(std::strerror(err));
    return fallback.isEmpty() ? cause::kUnknown : fallback;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* cause) {
    QSaveFile out(path);
    // Clears a value left by an earlier call, which would otherwise pass for this failure's cause.
    errno = 0;
    bool written = out.open(QIODevice::WriteOnly);
    int err = errno;
    if (written) {
        written = out.write(bytes) == bytes.size();
        err = errno;
    }
    if (written) {
        // Buffered bytes may reach the disk only here, so a full disk can show up this late.
        written = out.commit();
        err = errno;
    }
    if (!written && cause) *cause = writeFailureCause(path, err, out.errorString());
    return written;
}

}  // namespace zarvo
