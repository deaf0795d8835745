#pragma once

#include "common/Prompter.h"
#include "model/NameChoice.h"

namespace zarvo {

// The name dialog of New and Open (dialog 173) as its users drive it: NameChoice's listing,
// click rule and checks, with each of its messages shown through the prompter. The dialog
// widget shows items() and nameBox(), forwards typing, clicks and "确定", and focuses the name
// box after a refused confirmation.
class CreateDialogLogic : public NameChoice {
public:
    CreateDialogLogic(Mode mode, const QString& programFolder, Prompter& prompter,
                      RelationStore* openStore = nullptr);

    // Dialog start: opens the connection and lists the names. A missing or unreadable database
    // shows "无法找到数据库文件"; the list then stays empty and the dialog is still shown.
    void start();
    // "确定", or a double click on an item (after its click). True when the dialog ends with
    // OK and name() holds the entered name; false after a refusal message.
    bool confirm();

private:
    Prompter& m_prompter;
};

}  // namespace zarvo
