/*
 * Watches key presses sent to one window's widgets, passes Control, P and Q to the toggle, and
 * signals any action it returns. A press must pass the checks for event type, window, repeated
 * delivery and auto-repeat before the toggle sees it. The result is false on every path, so the
 * controls still get their keys.
 */
#include "app/TestAreaKeyFilter.h"

#include <QKeyEvent>
#include <QWidget>

namespace zarvo {

TestAreaKeyFilter::TestAreaKeyFilter(QWidget* window, TestAreaToggle& toggle, QObject* parent)
    : QObject(parent), m_window(window), m_toggle(toggle) {}

bool TestAreaKeyFilter::belongsToWindow(QWidget* w) const {
    // m_window is a QPointer, so after the window is destroyed no widget matches.
    return m_window != nullptr && w != nullptr && w->window() == m_window;
}

bool TestAreaKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!belongsToWindow(widget)) return false;

    // isAncestorOf() counts a widget as its own ancestor: the same receiver again is a new event.
    if (event == m_lastEvent && m_lastReceiver != nullptr && widget != m_lastReceiver &&
        widget->isAncestorOf(m_lastReceiver))
        return false;
    m_lastEvent = event;
    m_lastReceiver = widget;

    auto* key = static_cast<QKeyEvent*>(event);
    // A repeated Control press would flip the toggle state again, so a held key counts once.
    if (key->isAutoRepeat()) return false;
    const bool controlDown = key->modifiers().testFlag(Qt::ControlModifier);
    TestAreaToggle::Action action = TestAreaToggle::Action::None;
    switch (key->key()) {
        case Qt::Key_Control:
            m_toggle.controlPressed();
            break;
        case Qt::Key_P:
            action = m_toggle.keyP(controlDown);
            break;
        case Qt::Key_Q:
            action = m_toggle.keyQ(controlDown);
            break;
        default:
            break;
    }
    if (action != TestAreaToggle::Action::None) Q_EMIT actionRequested(action);
    // The key goes on to the control as usual.
    return false;
}

}  // namespace zarvo
