#pragma once

#include "common/RelationRow.h"

#include <QStringList>

namespace zarvo {

// The longest voice path a row may hold, in UTF-8 bytes: the longest path the system opens.
inline constexpr int kVoicePathMaxBytes = 4096;

// What the grid never writes into a row, one text per fault:
//  - a display text or cancel text with a control character (a line feed, NUL, ...);
//  - a voice folder other than "VAVOR_" and two to seven digits, a voice file other than three
//    digits and ".mp3" (both may be empty): anything else would lead the voice file out of the
//    configuration's folder or name a file the host cannot play;
//  - a voice path with a control character, with a character that has no UTF-8 form (a lone
//    surrogate), or longer than kVoicePathMaxBytes.
// The texts quote the field with its control characters shown as \xNN and cut to a few dozen
// characters. The other rules of the grid (the code, the key, the item lists, four GBK bytes)
// are checked where the rows are read and checked (checkTableRows, checkTable).
QStringList rowFieldFaults(const RelationRow& r);

}  // namespace zarvo
