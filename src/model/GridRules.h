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

// The key rule, the one every check of a key applies: a key is one hexadecimal digit of the
// feature code, 0 to 9 or A to F (a caller learned with one key has its code's sixth digit as
// its key). Returns the key as stored, upper case, for a key given in either case; an empty
// text for anything else. Two keys are the same key when their stored forms are equal: the host
// reads "c" and "C" as one feature code.
QString storedKey(const QString& text);
// The refusal of a text that is no key (storedKey gave ""): "键值"key"应为1位十六进制数字...".
QString keyFaultText(const QString& key);

// The key count of combo box 1069 (the profile's KEYNUM): its leading decimal digits, 0 when
// there are none.
int keyCountFromText(const QString& text);

}  // namespace zarvo
