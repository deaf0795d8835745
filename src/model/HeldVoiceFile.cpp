/*
 * Keeps an earlier state of a file under a second name beside it and trades the two by renaming.
 * hold writes the copy, or only picks a free name when there is no file; swap moves what exists at
 * either path to the other, and the destructor deletes whatever the held path has by then. Absence
 * counts as a state too, so undoing a file's creation is a swap with nothing held.
 */
#include "model/HeldVoiceFile.h"

#include "common/WriteFailure.h"

#include <QFile>
#include <QTemporaryFile>

namespace zarvo {

namespace {

bool renameFile(const QString& from, const QString& to, QString* cause) {
    QFile file(from);
    if (file.rename(to)) return true;
    *cause = writeFailureCause(to, 0, file.errorString());
    return false;
}

}  // namespace

std::unique_ptr<HeldVoiceFile> HeldVoiceFile::hold(const QString& path, QString* cause) {
    // Beside the file, so that a swap is a rename within one file system.
    QTemporaryFile copy(path + QStringLiteral(".undo-XXXXXX"));
    // The copy must outlive this local object; the failure path below and later the destructor
    // remove it.
    copy.setAutoRemove(false);
    if (!copy.open()) {
        *cause = writeFailureCause(path, 0, copy.errorString());
        return nullptr;
    }
    const QString held = copy.fileName();
    QFile source(path);
    bool ok = true;
    if (source.exists()) {
        ok = source.open(QIODevice::ReadOnly);
        const QByteArray bytes = ok ? source.readAll() : QByteArray();
        // flush pushes buffered bytes out now, so that a write failure such as a full disk still
        // counts against ok.
        ok = ok && source.error() == QFileDevice::NoError && copy.write(bytes) == bytes.size() &&
             copy.flush();
        copy.close();
    } else {
        // Only the name is taken: the absence is what is kept.
        copy.close();
        ok = QFile::remove(held);
    }
    if (!ok) {
        *cause = writeFailureCause(held, 0, copy.errorString());
        QFile::remove(held);
        return nullptr;
    }
    return std::unique_ptr<HeldVoiceFile>(new HeldVoiceFile(path, held));
}

HeldVoiceFile::~HeldVoiceFile() {
    QFile::remove(m_held);
}

bool HeldVoiceFile::differs() const {
    QFile live(m_path);
    QFile held(m_held);
    if (live.exists() != held.exists()) return true;
    if (!live.exists()) return false;
    if (live.size() != held.size()) return true;
    // A file that cannot be read counts as changed.
    if (!live.open(QIODevice::ReadOnly) || !held.open(QIODevice::ReadOnly)) return true;
    return live.readAll() != held.readAll();
}

bool HeldVoiceFile::swap(QString* cause) {
    const bool live = QFile::exists(m_path);
    const bool held = QFile::exists(m_held);
    if (live && held) {
        // QFile::rename does not overwrite an existing target, so the live file first steps aside
        // under a third name. On a later failure the renames already made are reversed, latest
        // first.
        const QString side = m_held + QStringLiteral("-swap");
        if (!renameFile(m_path, side, cause)) return false;
        if (!renameFile(m_held, m_path, cause)) {
            QString ignored;
            renameFile(side, m_path, &ignored);
            return false;
        }
        if (!renameFile(side, m_held, cause)) {
            QString ignored;
            renameFile(m_path, m_held, &ignored);
            renameFile(side, m_path, &ignored);
            return false;
        }
        return true;
    }
    if (live) return renameFile(m_path, m_held, cause);
    if (held) return renameFile(m_held, m_path, cause);
    return true;
}

}  // namespace zarvo
