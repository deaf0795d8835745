#pragma once

#include "link/HidBackend.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace zarvo {

class Workspace;

// The test-data log as a file to send to support: the program's version, when it was saved,
// the host's attributes as enumeration gave them (when one is open) and every line of the log.
struct SupportLogFacts {
    QString version;
    QDateTime when;
    std::optional<HidDeviceInfo> host;
    int inputReportLength = 0;
    int outputReportLength = 0;
    QStringList lines;
};

// The file's text (UTF-8, one line of the log per line).
QByteArray supportLogText(const SupportLogFacts& facts);

// 帮助 → 保存通信记录…: asks where, then writes the log there (WriteSupportLog). False when
// the user cancelled or the write failed.
bool SaveSupportLog(Workspace& ws, const QStringList& lines);
// Writes the log with this program's facts to path, checked: a failure is told with its cause
// and leaves any earlier file as it was. False then.
bool WriteSupportLog(Workspace& ws, const QStringList& lines, const QString& path);

}  // namespace zarvo
