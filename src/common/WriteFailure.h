#pragma once

#include <QByteArray>
#include <QString>

#include "common/TrText.h"

namespace zarvo {

// Why a write into path failed, in words for the user: "磁盘已满", "文件系统为只读",
// "没有写入权限", ... err is the errno of the failed call, 0 when the caller does not have it
// (a short write sets none); the file system that holds path (or its nearest existing folder) is
// then examined. fallback is said when neither tells anything.
QString writeFailureCause(const QString& path, int err = 0, const QString& fallback = {});

// Writes bytes as the whole new content of path, through a QSaveFile: the file there stays as
// it was until the new one is complete. False, with the cause in words (writeFailureCause) in
// *cause, when it could not be written.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* cause);

namespace cause {
inline constexpr TrText kDiskFull{"WriteFailure", QT_TRANSLATE_NOOP("WriteFailure", "磁盘已满")};
inline constexpr TrText kReadOnly{"WriteFailure",
                                  QT_TRANSLATE_NOOP("WriteFailure", "文件系统为只读")};
inline constexpr TrText kNoPermission{"WriteFailure",
                                      QT_TRANSLATE_NOOP("WriteFailure", "没有写入权限")};
inline constexpr TrText kIsFolder{"WriteFailure",
                                  QT_TRANSLATE_NOOP("WriteFailure", "该位置是一个文件夹")};
inline constexpr TrText kUnknown{"WriteFailure", QT_TRANSLATE_NOOP("WriteFailure", "原因不明")};
}  // namespace cause

}  // namespace zarvo
