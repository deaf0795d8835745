#pragma once

#include <QString>
#include "common/TrText.h"

namespace zarvo {

inline constexpr TrText kDisplayTextTitle{"GridRules", QT_TRANSLATE_NOOP("GridRules", "显示内容")};
inline constexpr TrText kDisplayTextMessage{
    "GridRules",
    QT_TRANSLATE_NOOP("GridRules", "最多可以输入四个字符(字符为A～Z,0～9,空格的组合)!!")};
// The host shows four bytes of GBK text.
inline constexpr int kDisplayTextMaxBytes = 4;

// Display-text rule: true when text may be taken; else *message = kDisplayTextMessage (shown by
// the caller with kDisplayTextTitle and an error icon). More than four GBK bytes, or a character
// GBK cannot encode, is refused: the host could not show it.
bool acceptDisplayText(const QString& text, QString* message);

// A call row's display text as stored: right-aligned to four GBK bytes, lower case.
QString storedDisplayText(const QString& text);

// Highest key count a caller can have: the key is one hexadecimal digit of the feature code.
inline constexpr int kMaxKeyCount = 9;

// The key count of combo box 1069 (the profile's KEYNUM): its leading decimal digits, 0 when
// there are none.
int keyCountFromText(const QString& text);

}  // namespace zarvo
