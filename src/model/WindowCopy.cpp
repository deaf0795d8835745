#include "model/WindowCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zarvo {

namespace {

// The folder, opened without following a symbolic link, when it is a folder of this user;
// made private first when missing. -1 for anything else: a symbolic link, a folder another
// user owns (who could swap the lock files for links), a plain file.
int openOwnFolder(const QString& folder) {
    const QByteArray native = QFile::encodeName(folder);
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QDir().mkpath(parent)) return -1;
    // mkdir's mode is cut by the umask, never widened: 0700 stays at most 0700.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return -1;
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    // One of this user's own, made with a wider mode by an older version: no one else may
    // put files in it.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && ::fchmod(fd, 0700) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

WindowCopy::WindowCopy(const QString& folder) {
    const int dir = openOwnFolder(folder);
    if (dir < 0) return;
    for (int n = 0; n < kNumbers; ++n) {
        const QByteArray name = QStringLiteral("window-%1.lock").arg(n).toLatin1();
        // Relative to the folder opened above, so the folder cannot be swapped meanwhile; a
        // lock file that is a symbolic link is not followed.
        const int fd =
            ::openat(dir, name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            ::close(fd);
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            m_number = n;
            ::close(dir);
            return;
        }
        ::close(fd);
    }
    ::close(dir);
    // Every number taken: one more step than the last.
    m_number = kNumbers;
}

WindowCopy::~WindowCopy() {
    if (m_fd >= 0) ::close(m_fd);
}

QString WindowCopy::defaultFolder() {
    return folderIn(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                    QDir::tempPath());
}

QString WindowCopy::folderIn(const QString& runtimeFolder, const QString& tempFolder) {
    if (!runtimeFolder.isEmpty())
        return QDir(runtimeFolder).filePath(QStringLiteral("zarvo-windows"));
    // The temporary folder is shared by every user: a name of this user's own.
    return QDir(tempFolder).filePath(QStringLiteral("zarvo-windows-%1").arg(::geteuid()));
}

}  // namespace zarvo
