/*
 * Shows a modal message box with translated button texts and turns the button clicked into a
 * MsgResult. The yes/no kinds are handled first and return early; what remains has 确定, with 取消
 * beside it for OkCancel. Each kind names an escape button, so closing the box also gives a
 * definite answer.
 */
#include "app/QtPrompter.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace zarvo {

namespace {
QMessageBox::Icon toQt(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case MsgIcon::Error:
            return QMessageBox::Critical;
        case MsgIcon::None:
            break;
    }
    // Reached for None and for a value outside the enumeration.
    return QMessageBox::NoIcon;
}
}  // namespace

MsgResult QtPrompter::show(const QString& text, const QString& title, MsgIcon icon,
                           MsgButtons buttons) {
    QPointer<QWidget> parent = m_parent;
    QMessageBox box(toQt(icon), title, text, QMessageBox::NoButton, parent);
    if (buttons == MsgButtons::YesNoCancel || buttons == MsgButtons::YesNo) {
        QPushButton* yes = box.addButton(QCoreApplication::translate("QtPrompter", "是(&Y)"),
                                         QMessageBox::YesRole);
        QPushButton* no =
            box.addButton(QCoreApplication::translate("QtPrompter", "否(&N)"), QMessageBox::NoRole);
        QPushButton* cancel = nullptr;
        if (buttons == MsgButtons::YesNoCancel) {
            cancel = box.addButton(QCoreApplication::translate("QtPrompter", "取消"),
                                   QMessageBox::RejectRole);
        }
        // Without 取消, Escape and the title bar's close say 否.
        box.setEscapeButton(cancel != nullptr ? cancel : no);
        // Enter answers 是 unless the focus was moved to another button.
        box.setDefaultButton(yes);
        box.exec();
        if (box.clickedButton() == yes) return MsgResult::Yes;
        // In a box without 取消, whatever is not 是 counts as 否, so Cancel is returned only where it
        // was offered.
        if (box.clickedButton() == no || cancel == nullptr) return MsgResult::No;
        return MsgResult::Cancel;
    }
    QPushButton* ok =
        box.addButton(QCoreApplication::translate("QtPrompter", "确定"), QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    if (buttons == MsgButtons::OkCancel) {
        cancel = box.addButton(QCoreApplication::translate("QtPrompter", "取消"),
                               QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
    } else {
        // With 确定 alone, Escape has the same meaning as the button, and the result is Ok either
        // way.
        box.setEscapeButton(ok);
    }
    box.setDefaultButton(ok);
    box.exec();
    // Closing the box by its title bar counts as its escape button, as on the desktop.
    if (cancel != nullptr && box.clickedButton() != ok) return MsgResult::Cancel;
    return MsgResult::Ok;
}

}  // namespace zarvo
