#pragma once

#include <QString>

namespace zarvo {

// Length of an MP3 file in milliseconds, read by libmpg123 from its frame headers, so it is
// known for files without a Xing header too; -1 when the file is no MP3 file libmpg123 can
// read.
qint64 mp3LengthMs(const QString& path);

}  // namespace zarvo
