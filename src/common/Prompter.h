#pragma once

#include <QString>

namespace zarvo {

// The title used where a message box carries the application's name.
inline const QString kAppTitle = QStringLiteral("Zarvo");

enum class MsgIcon { None, Information, Exclamation, Error };
// YesNoCancel answers Yes, No or Cancel; the others Ok or Cancel.
enum class MsgButtons { Ok, OkCancel, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

// Modal message boxes. The window shows QMessageBox, the CLI prints, tests record.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual MsgResult show(const QString& text, const QString& title, MsgIcon icon = MsgIcon::None,
                           MsgButtons buttons = MsgButtons::Ok) = 0;
};

}  // namespace zarvo
