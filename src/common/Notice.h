#pragma once

#include <QString>

#include <vector>

namespace zarvo {

// The title used where a message box carries the application's name.
inline const QString kAppTitle = QStringLiteral("Zarvo");

enum class MsgIcon { None, Information, Exclamation, Error };

// What one message box says: returned by code that decides the message and leaves showing it
// to its caller (showNotice in common/Prompter.h).
struct Notice {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;

    bool operator==(const Notice&) const = default;
};

using Notices = std::vector<Notice>;

}  // namespace zarvo
