#pragma once

#include <QString>

namespace zarvo {

// Length of an MP3 file in milliseconds, read by libmpg123 from its frame headers, so it is
// known for files without a Xing header too; -1 when the file is no MP3 file libmpg123 can
// read.
qint64 mp3LengthMs(const QString& path);

// Whether a file holds an MPEG audio frame, as libmpg123 finds one: Found, None (text, an empty
// file, anything without a frame), or Unknown when libmpg123 cannot be used or the file cannot
// be opened, so that nothing is refused for want of the library.
enum class Mp3Frames { Found, None, Unknown };
Mp3Frames findMp3Frame(const QString& path);

}  // namespace zarvo
