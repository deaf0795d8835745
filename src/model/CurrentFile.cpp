/*
 * Switches the current file by settling the lock first, then the name and caption, and emitting
 * fileChanged last, when listeners can read all the new state.
 */
#include "model/CurrentFile.h"

namespace zarvo {

CurrentFile::CurrentFile(const QString& programFolder, QObject* parent)
    : QObject(parent), m_lock(programFolder) {}

bool CurrentFile::open(const QString& name, Lock lock) {
    if (name.isEmpty()) return false;
    if (lock == Lock::Take) {
        if (!m_lock.acquire(name)) return false;
    } else if (!m_lock.isHeldHere(name)) {
        // A lock already held on this same name stays, so reopening the file for reading does not
        // give it up.
        m_lock.release();
    }
    m_name = name;
    m_caption = QStringLiteral("[") + name + QStringLiteral("] - ") + kWindowCaption;
    Q_EMIT captionChanged(m_caption);
    if (!m_commandsEnabled) {
        m_commandsEnabled = true;
        Q_EMIT commandsEnabledChanged(true);
    }
    Q_EMIT fileChanged();
    return true;
}

void CurrentFile::close() {
    m_lock.release();
    m_name.clear();
    showPlainCaption();
    Q_EMIT fileChanged();
}

void CurrentFile::showPlainCaption() {
    m_caption = kWindowCaption;
    Q_EMIT captionChanged(m_caption);
}

}  // namespace zarvo
