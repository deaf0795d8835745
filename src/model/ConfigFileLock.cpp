#include "model/ConfigFileLock.h"

#include "common/WriteFailure.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <sys/stat.h>
#include <cerrno>

namespace zarvo {

namespace {

// A lock file names its owner (process id, host, program) as soon as it is written. One that
// names nobody was left by a copy killed between creating and writing it: no owner is alive,
// so it is stale. Files younger than this may still be in the middle of being written.
constexpr qint64 kUnwrittenLockGraceMs = 2000;

bool tryLock(QLockFile& lock, const QString& path) {
    if (lock.tryLock(0)) return true;
    if (lock.error() != QLockFile::LockFailedError) return false;
    qint64 pid = 0;
    QString host, app;
    if (lock.getLockInfo(&pid, &host, &app)) return false;
    const QFileInfo info(path);
    if (info.lastModified().msecsTo(QDateTime::currentDateTime()) < kUnwrittenLockGraceMs)
        return false;
    return lock.removeStaleLockFile() && lock.tryLock(0);
}

}  // namespace

ConfigFileLock::ConfigFileLock(const QString& programFolder)
    : m_folder(QDir(programFolder).filePath(QStringLiteral(".locks")) + QLatin1Char('/')) {}

ConfigFileLock::~ConfigFileLock() {
    release();
}

QString ConfigFileLock::lockFilePath(const QString& name) const {
    const QByteArray hash =
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex();
    return m_folder + QString::fromLatin1(hash) + QStringLiteral(".lock");
}

bool ConfigFileLock::ensureFolder() {
    if (QDir().mkpath(m_folder) && QFileInfo(m_folder).isDir()) return true;
    // The cause: mkdir's own, or what is in the folder's place.
    const int err = ::mkdir(QFile::encodeName(m_folder).constData(), 0700) == 0 ? 0 : errno;
    m_error = QCoreApplication::translate("ConfigFileLock", "无法使用文件锁目录 %1：%2")
                  .arg(m_folder, writeFailureCause(m_folder, err));
    return false;
}

bool ConfigFileLock::isHeldHere(const QString& name) const {
    return m_holding && m_name == name;
}

bool ConfigFileLock::isHeldElsewhere(const QString& name) {
    if (isHeldHere(name)) return false;
    if (!ensureFolder()) return false;
    const QString path = lockFilePath(name);
    QLockFile probe(path);
    probe.setStaleLockTime(0);
    if (tryLock(probe, path)) {
        probe.unlock();
        return false;
    }
    return probe.error() == QLockFile::LockFailedError;
}

bool ConfigFileLock::acquire(const QString& name) {
    if (isHeldHere(name)) return true;
    m_error.clear();
    m_inUse = false;
    // Without a lock file no other copy would see this one edit the file: refused.
    if (!ensureFolder()) return false;
    const QString path = lockFilePath(name);
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    if (!tryLock(*lock, path)) {
        if (lock->error() == QLockFile::LockFailedError) {
            m_inUse = true;
            m_error =
                QCoreApplication::translate("ConfigFileLock", "此文件正在被编辑，不能再打开!");
            return false;
        }
        // The file system tells a read-only or full disk; a refusal says no more than that.
        const QString reason = writeFailureCause(path, 0,
                                                 lock->error() == QLockFile::PermissionError
                                                     ? writeFailureCause(path, EACCES)
                                                     : QString());
        m_error = QCoreApplication::translate("ConfigFileLock", "无法创建文件锁 %1：%2")
                      .arg(path, reason);
        return false;
    }
    release();
    m_lock = std::move(lock);
    m_name = name;
    m_holding = true;
    return true;
}

void ConfigFileLock::release() {
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
    m_name.clear();
    m_holding = false;
}

}  // namespace zarvo
