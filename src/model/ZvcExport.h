#pragma once

#include "common/Prompter.h"

#include <QByteArray>
#include <QString>

namespace zarvo {

// Save-dialog filter and default suffix of the ".zvc" export.
inline const QString kZvcFilter = QStringLiteral("Zarvo文件(*.zvc);;所有文件(*)");
inline const QString kZvcSuffix = QStringLiteral("zvc");
// First line of every export.
inline const QByteArray kZvcHeader = QByteArrayLiteral("pelorix\r\n");
inline constexpr qint64 kZvcSetTextLimit = 10000;

// The bytes of an export: the header and the first 10 000 bytes of programFolder + "set.txt"
// (nothing more when that file is missing).
QByteArray zvcContent(const QString& programFolder);

// programFolder + base + "/" + base + ".zvc", base being the file name of path less its last
// four characters; empty when that leaves no name.
QString zvcCopyPath(const QString& path, const QString& programFolder);

// Writes the export at path (replacing it whole, never half-written) and a copy at
// zvcCopyPath(); a failed copy is not reported. Shows "文件保存成功！" / "保存成功" on success,
// "文件写入失败!" / "无法保存" when path cannot be written.
bool writeZvc(const QString& path, const QString& programFolder, Prompter& prompter);

}  // namespace zarvo
