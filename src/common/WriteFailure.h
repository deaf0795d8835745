#pragma once

#include <QString>

namespace zarvo {

// Why a write into path failed, in words for the user: "磁盘已满", "文件系统为只读",
// "没有写入权限", ... err is the errno of the failed call, 0 when the caller does not have it
// (a short write sets none); the file system that holds path (or its nearest existing folder) is
// then examined. fallback is said when neither tells anything.
QString writeFailureCause(const QString& path, int err = 0, const QString& fallback = {});

namespace cause {
inline const QString kDiskFull = QStringLiteral("磁盘已满");
inline const QString kReadOnly = QStringLiteral("文件系统为只读");
inline const QString kNoPermission = QStringLiteral("没有写入权限");
inline const QString kIsFolder = QStringLiteral("该位置是一个文件夹");
inline const QString kUnknown = QStringLiteral("原因不明");
}  // namespace cause

}  // namespace zarvo
