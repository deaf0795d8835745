/*
 * Turns mouse and key events into signals that carry the button's slot index, and paints the
 * caption cut at the front. In a double click the first press has already sent activated, so
 * doubleClicked comes after it.
 */
#include "app/SlotButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace zarvo {

SlotButton::SlotButton(int index, QWidget* parent) : QPushButton(parent), m_index(index) {
    setAutoDefault(false);
}

void SlotButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Q_EMIT activated(m_index);
    if (event->button() == Qt::RightButton) {
        Q_EMIT menuRequested(m_index, event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}

void SlotButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Q_EMIT doubleClicked(m_index);
        event->accept();
        return;
    }
    QPushButton::mouseDoubleClickEvent(event);
}

void SlotButton::keyPressEvent(QKeyEvent* event) {
    Q_EMIT activated(m_index);
    QPushButton::keyPressEvent(event);
}

void SlotButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // Cut at paint time, so a resize needs no new text: a contents rectangle 104 pixels wide
    // leaves 100 for the caption.
    option.text = fontMetrics().elidedText(text(), Qt::ElideLeft, content.width() - 4);
    p.drawControl(QStyle::CE_PushButton, option);
}

}  // namespace zarvo
