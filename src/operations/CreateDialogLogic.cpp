/*
 * Puts the notices that listNames and check return on screen through the prompter. A name is
 * accepted only when check returns no notice; otherwise confirm shows it and returns false.
 */
#include "operations/CreateDialogLogic.h"

namespace zarvo {

CreateDialogLogic::CreateDialogLogic(Mode mode, const QString& programFolder, Prompter& prompter,
                                     RelationStore* openStore)
    : NameChoice(mode, programFolder, openStore), m_prompter(prompter) {}

void CreateDialogLogic::start() {
    if (const std::optional<Notice> notice = listNames()) showNotice(m_prompter, *notice);
}

bool CreateDialogLogic::confirm() {
    const std::optional<Notice> refusal = check();
    if (refusal) showNotice(m_prompter, *refusal);
    return !refusal;
}

}  // namespace zarvo
