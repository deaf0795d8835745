#pragma once

#include "app/TestAreaToggle.h"

#include <QObject>
#include <QPointer>

class QEvent;
class QWidget;

namespace zarvo {

// Application-wide event filter that feeds the key presses of one window (the window itself
// and its controls) into a TestAreaToggle and reports what they asked for.
class TestAreaKeyFilter : public QObject {
    Q_OBJECT
public:
    TestAreaKeyFilter(QWidget* window, TestAreaToggle& toggle, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void actionRequested(zarvo::TestAreaToggle::Action action);

private:
    bool belongsToWindow(QWidget* w) const;

    QPointer<QWidget> m_window;
    TestAreaToggle& m_toggle;
    // A key event that a control ignores travels on to its parents; it counts once.
    const QEvent* m_lastEvent = nullptr;
    QPointer<QWidget> m_lastReceiver;
};

}  // namespace zarvo
