#pragma once

#include "common/Notice.h"
#include "common/TrText.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zarvo {

// Save-dialog filter and default suffix of the ".zvc" export.
inline constexpr TrText kZvcFilter{"ZvcExport",
                                   QT_TRANSLATE_NOOP("ZvcExport", "Zarvo文件(*.zvc);;所有文件(*)")};
inline const QString kZvcSuffix = QStringLiteral("zvc");
// First line of every export.
inline const QByteArray kZvcHeader = QByteArrayLiteral("pelorix\r\n");
inline constexpr qint64 kZvcSetTextLimit = 10000;

// The bytes of an export: the header and the first 10 000 bytes of programFolder + "set.txt"
// (nothing more when that file is missing). Nothing, with *error set to the message to show,
// when set.txt is there but cannot be read or is not a regular file (a FIFO would block).
std::optional<QByteArray> zvcContent(const QString& programFolder, QString* error = nullptr);

// programFolder + base + "/" + base + ".zvc", base being the file name of path less its last
// four characters; empty when that leaves no name or no single plain path component ("." or
// "..").
QString zvcCopyPath(const QString& path, const QString& programFolder);

struct ZvcWriteResult {
    bool ok = false;
    Notice notice;  // for the caller to show, on success as on failure
};

// Writes the export at path (replacing it whole, never half-written) and a copy at
// zvcCopyPath(); a failed copy is not reported. The notice: "文件保存成功！" / "保存成功"
// (information) on success, "文件写入失败!" / "无法保存" (error) when path cannot be written,
// and zvcContent()'s message with the title "无法保存" (error) when set.txt cannot be read.
ZvcWriteResult writeZvc(const QString& path, const QString& programFolder);

}  // namespace zarvo
