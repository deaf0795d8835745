#pragma once

#include <QString>
#include <QTemporaryDir>

namespace zarvo::test {

// A file system mounted for one test and unmounted when the object goes: a small tmpfs to run
// full, or a read-only view of a folder. Mounting needs root (as CI runs); where it fails,
// skipReason() says why and the test skips.
class ScratchMount {
public:
    // A tmpfs of sizeBytes at path().
    explicit ScratchMount(qint64 tmpfsBytes);
    // source seen read-only at path(): a bind mount, remounted read-only.
    explicit ScratchMount(const QString& readOnlySource);

    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;
    ~ScratchMount();

    bool mounted() const { return m_mounted; }
    QString skipReason() const { return m_skipReason; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Writes a file of zeros until the file system has no room left; returns its path.
    QString fill(const QString& name = QStringLiteral("filler"));
    // Frees the room fill() took.
    void unfill();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_skipReason;
    QString m_filler;
};

}  // namespace zarvo::test

// Skips the current test when the mount could not be made.
#define ZARVO_SKIP_UNLESS_MOUNTED(m)                                        \
    do {                                                                    \
        if (!(m).mounted()) GTEST_SKIP() << (m).skipReason().toStdString(); \
    } while (false)
