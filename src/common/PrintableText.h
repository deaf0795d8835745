#pragma once

#include <QString>

namespace zarvo {

// The longest USB string descriptor holds 126 UTF-16 units.
inline constexpr int kUsbStringLimit = 126;

// A text from outside the program (a USB device's manufacturer, product or serial string)
// made safe to print on a terminal and to write into a log: every control or format
// character (C0, DEL, C1, bidirectional overrides, ...) becomes U+FFFD, so no escape sequence
// reaches a terminal, and the text is cut to maxUnits UTF-16 units, never inside a surrogate
// pair. A lone surrogate becomes U+FFFD too.
QString printableText(const QString& text, int maxUnits = kUsbStringLimit);

}  // namespace zarvo
