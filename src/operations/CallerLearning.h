#pragma once

#include <QString>

namespace zarvo {

class Workspace;

// Highest key count a caller can have: the key is one hexadecimal digit of the feature code.
inline constexpr int kMaxKeyCount = 9;

// The key count of combo box 1069: its leading decimal digits, 0 when there are none.
int keyCountFromText(const QString& text);

// Button 1066: asks the host for the feature code of the next caller key pressed and adds one
// row per key to the current configuration file. Returns 1 when the host reported a caller.
int LearnCaller(Workspace& ws);

}  // namespace zarvo
