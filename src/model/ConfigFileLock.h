#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace zarvo {

// Marks the configuration name that is current in this copy of the program, so that no other
// running copy opens it as well. One QLockFile per name lives in programFolder + ".locks/";
// the lock file's name is the SHA-1 of the configuration name, which is safe whatever the name
// holds. QLockFile records the process id, so the lock of a copy that crashed counts as stale
// and is taken over. Locks are never considered stale by age: a copy may keep a file open for
// days.
//
// Two ConfigFileLock objects on the same folder behave like two copies of the program, also
// inside one process, since each holds its own lock file handle.
class ConfigFileLock {
public:
    explicit ConfigFileLock(const QString& programFolder);
    ~ConfigFileLock();
    ConfigFileLock(const ConfigFileLock&) = delete;
    ConfigFileLock& operator=(const ConfigFileLock&) = delete;

    // True when name is the one this object holds (exact comparison).
    bool isHeldHere(const QString& name) const;
    // True when another copy holds name. False when this object holds it, when nobody does,
    // and when the lock folder cannot be used at all (nothing can be told then).
    bool isHeldElsewhere(const QString& name);
    // Takes name and then releases the previous one. False, with the previous name still held
    // and lastError() telling why, when another copy holds name (refusedInUse()), and when no
    // lock file can be made: the lock folder or the file cannot be created (its path and the
    // cause), since no other copy would then see this one edit the file.
    bool acquire(const QString& name);
    // Whether the last refusal of acquire() was another copy holding the name.
    bool refusedInUse() const { return m_inUse; }
    // Lets go of the current name.
    void release();

    QString heldName() const { return m_name; }
    // Whether a lock file backs heldName(); always, since a name is held only with one.
    bool hasLockFile() const { return m_lock != nullptr; }
    QString lastError() const { return m_error; }

    QString lockFolder() const { return m_folder; }
    QString lockFilePath(const QString& name) const;

private:
    bool ensureFolder();

    QString m_folder;
    QString m_name;
    bool m_holding = false;
    std::unique_ptr<QLockFile> m_lock;
    QString m_error;
    bool m_inUse = false;
};

}  // namespace zarvo
