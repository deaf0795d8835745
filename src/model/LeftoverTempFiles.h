#pragma once

#include <QDateTime>
#include <QString>

namespace zarvo {

// Voice files and the export are built in a temporary file beside their place
// ("001.mp3.Ab12Cd", "x.zvc.Ab12Cd") and renamed into place. A copy killed in between leaves
// that file behind. Removes such files under programFolder (its subfolders included, without
// following links) that are older than an hour, so that a build another running copy has in
// progress is never touched. Returns how many were removed.
int removeLeftoverTempFiles(const QString& programFolder,
                            const QDateTime& now = QDateTime::currentDateTime());

// Whether fileName has the form of such a temporary file.
bool isLeftoverTempName(const QString& fileName);

}  // namespace zarvo
