#pragma once

#include "link/Frame.h"

#include <QByteArray>
#include <QString>

namespace zarvo {

// The three serial-number bytes the test area writes, fixed when the program is built.
QByteArray serialBytes();

// 01 C6 03 b1 b2 b3 checksum.
QByteArray writeSerialPayload();

// 01 C7 00 37.
QByteArray readSerialPayload();

// The reply's L data bytes as lower-case hex pairs ("%02x"), no separators.
QString serialReplyText(const Report& reply);

}  // namespace zarvo
