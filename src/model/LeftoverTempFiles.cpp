#include "model/LeftoverTempFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace zarvo {

namespace {
constexpr qint64 kOldEnoughSecs = 60 * 60;
}  // namespace

bool isLeftoverTempName(const QString& fileName) {
    // QSaveFile's temporary file: the target's name, a dot and six letters or digits.
    static const QRegularExpression pattern(QStringLiteral("^.+\\.(mp3|zvc)\\.[A-Za-z0-9]{6}$"));
    return pattern.match(fileName).hasMatch();
}

int removeLeftoverTempFiles(const QString& programFolder, const QDateTime& now) {
    if (programFolder.isEmpty()) return 0;
    int removed = 0;
    QDirIterator it(programFolder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!isLeftoverTempName(info.fileName())) continue;
        if (info.lastModified().secsTo(now) < kOldEnoughSecs) continue;
        if (QFile::remove(info.filePath())) ++removed;
    }
    return removed;
}

}  // namespace zarvo
