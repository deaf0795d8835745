/*
 * Clears out abandoned temporary files and folders in one walk, three levels deep: the program
 * folder, the folders in it, and the folders inside those. At each level a name must match that
 * level's pattern in full, and a link is skipped. Files of the upper two levels must also be old
 * enough, while the innermost ones depend on the lock asked for their configuration name. A
 * deletion that fails is not counted and does not stop the walk.
 */
#include "model/LeftoverTempFiles.h"

#include "model/ConfigFileLock.h"
#include "model/ConfigNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace zarvo {

namespace {

constexpr qint64 kOldEnoughSecs = 60 * 60;
const QString kRandom = QStringLiteral("[A-Za-z]{6}");

bool matches(const QString& pattern, const QString& name) {
    // Anchored, so the whole name must match: "a.zvc.abcdef.bak" is not taken for "a.zvc.abcdef".
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(name).hasMatch();
}

QFileInfoList entries(const QString& folder, QDir::Filters filters) {
    return QDir(folder).entryInfoList(filters | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                                      QDir::Name);
}

}  // namespace

bool isLeftoverTempName(const QString& fileName, const QString& target) {
    return matches(QRegularExpression::escape(target) + QStringLiteral("\\.") + kRandom, fileName);
}

int removeLeftoverTempFiles(const QString& programFolder, const QStringList& keep,
                            const QDateTime& now) {
    // QDir takes an empty path as the current directory, which would then be swept instead.
    if (programFolder.isEmpty()) return 0;
    int removed = 0;
    auto kept = [&](const QFileInfo& info) {
        return keep.contains(info.absoluteFilePath()) || keep.contains(info.filePath());
    };
    auto old = [&](const QFileInfo& info) {
        // A modification time later than now gives a negative age, so such a file stays.
        return info.lastModified().secsTo(now) >= kOldEnoughSecs;
    };
    auto removeFile = [&](const QFileInfo& info) {
        if (!kept(info) && QFile::remove(info.filePath())) ++removed;
    };

    const QString saved = QStringLiteral(".+\\.(zvc|json|csv|pdf|txt)\\.") + kRandom;
    const QString aside = QStringLiteral("\\.(copy|remove)-") + kRandom;
    const QString voice = QStringLiteral("[0-9]{3}\\.mp3");
    const QString voiceLeftover =
        QStringLiteral("(%1\\.(%2|undo-%2)|\\.%1\\.zarvo-(kept|none))").arg(voice, kRandom);
    ConfigFileLock locks(programFolder);
    for (const QFileInfo& top : entries(programFolder, QDir::AllEntries)) {
        const QString name = top.fileName();
        // Tested first because isFile() and isDir() answer for a link's target.
        if (top.isSymLink()) continue;
        if (top.isFile()) {
            if (matches(saved, name) && old(top)) removeFile(top);
            continue;
        }
        if (!top.isDir()) continue;
        if (matches(aside, name)) {
            // A folder counts as one removal, whatever it held.
            if (!kept(top) && QDir(top.filePath()).removeRecursively()) ++removed;
            continue;
        }
        if (isReservedConfigName(name)) continue;
        // Asked once per configuration folder; it holds back only the voice folders below, not the
        // export copies directly inside.
        const bool openElsewhere = locks.isHeldElsewhere(name);
        for (const QFileInfo& inner : entries(top.filePath(), QDir::AllEntries)) {
            if (inner.isSymLink()) continue;
            if (inner.isFile()) {
                if (isLeftoverTempName(inner.fileName(), name + QStringLiteral(".zvc")) &&
                    old(inner))
                    removeFile(inner);
                continue;
            }
            if (!inner.isDir() || openElsewhere) continue;
            for (const QFileInfo& file : entries(inner.filePath(), QDir::Files)) {
                if (!file.isSymLink() && matches(voiceLeftover, file.fileName())) removeFile(file);
            }
        }
    }
    return removed;
}

}  // namespace zarvo
