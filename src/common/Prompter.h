#pragma once

#include "common/Notice.h"

#include <QString>

namespace zarvo {

// YesNoCancel answers Yes, No or Cancel; YesNo answers Yes or No; the others Ok or Cancel.
enum class MsgButtons { Ok, OkCancel, YesNoCancel, YesNo };
enum class MsgResult { Ok, Cancel, Yes, No };

// Modal message boxes. The window shows QMessageBox, the CLI prints, tests record.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual MsgResult show(const QString& text, const QString& title, MsgIcon icon = MsgIcon::None,
                           MsgButtons buttons = MsgButtons::Ok) = 0;
};

// Shows notice with an OK button.
inline void showNotice(Prompter& prompter, const Notice& notice) {
    prompter.show(notice.text, notice.title, notice.icon);
}

// Shows each of notices in turn.
inline void showNotices(Prompter& prompter, const Notices& notices) {
    for (const Notice& n : notices) showNotice(prompter, n);
}

}  // namespace zarvo
