#pragma once

#include "common/Prompter.h"

class QWidget;

namespace zarvo {

// Message boxes of the window: a QMessageBox with the given text, title, icon and buttons,
// shown modally over the main window.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    MsgResult show(const QString& text, const QString& title, MsgIcon icon = MsgIcon::None,
                   MsgButtons buttons = MsgButtons::Ok) override;

private:
    QWidget* m_parent;
};

}  // namespace zarvo
