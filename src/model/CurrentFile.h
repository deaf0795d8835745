#pragma once

#include "common/TrText.h"
#include "model/ConfigFileLock.h"

#include <QObject>
#include <QString>

namespace zarvo {

inline constexpr TrText kWindowCaption{"CurrentFile",
                                       QT_TRANSLATE_NOOP("CurrentFile", "Lumaro1.0版")};

// The configuration file this copy of the program works on: its name, the lock that keeps
// other copies off it, the window caption and whether the commands that need a file (buttons
// 1066 and 1026) are enabled. They change together here and nowhere else, so that the name
// and the lock never refer to different files.
class CurrentFile : public QObject {
    Q_OBJECT
public:
    enum class Lock {
        Take,  // hold the file's lock while it is current (a window, a command that writes)
        None,  // only read it: a lock held on another file is let go
    };

    explicit CurrentFile(const QString& programFolder, QObject* parent = nullptr);

    QString name() const { return m_name; }
    bool isOpen() const { return !m_name.isEmpty(); }

    // Makes name current, with caption "[name] - Lumaro1.0版" and the file commands enabled.
    // With Lock::Take the name's lock is taken first: when another copy holds it nothing
    // changes and the result is false.
    bool open(const QString& name, Lock lock = Lock::Take);
    // No file any more: name empty, lock let go, the plain caption; the file commands keep
    // their state (the window leaves them as they were).
    void close();
    // The plain caption while the file stays current (after the host was initialised).
    void showPlainCaption();

    // Whether name is current here, or held by another running copy.
    bool isHeldHere(const QString& name) const { return m_lock.isHeldHere(name); }
    bool isHeldElsewhere(const QString& name) { return m_lock.isHeldElsewhere(name); }
    const ConfigFileLock& lock() const { return m_lock; }

    QString caption() const { return m_caption; }
    bool commandsEnabled() const { return m_commandsEnabled; }

Q_SIGNALS:
    void captionChanged(const QString& caption);
    void commandsEnabledChanged(bool enabled);
    // A file was made current (another one, or the same one loaded again), or none is.
    void fileChanged();

private:
    ConfigFileLock m_lock;
    QString m_name;
    QString m_caption = kWindowCaption;
    bool m_commandsEnabled = false;
};

}  // namespace zarvo
