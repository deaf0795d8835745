#pragma once

#include <QStringList>

namespace zarvo {

// The standard DCS code list, 104 codes "D023N" ... "D754N" in ascending order.
const QStringList& DcsCodes();

// The standard CTCSS tone list, 50 tones "67.0" ... "254.1" in ascending order.
const QStringList& CtcssTones();

}  // namespace zarvo
