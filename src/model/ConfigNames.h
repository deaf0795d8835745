#pragma once

#include <QString>

namespace zarvo {

// A configuration name becomes a folder under the program folder (its voice folders live
// there), so it must be one plain path component. Returns the refusal message, or an empty
// text when the name is acceptable. The empty name is left to the caller's own message.
QString unsafeConfigNameMessage(const QString& name);

// The same rule for a voice folder or voice file name taken from the grid.
bool isSinglePathComponent(const QString& name);

}  // namespace zarvo
