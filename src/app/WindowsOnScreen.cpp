/*
 * Corrects the size and position of top-level windows and dialogs as they are shown. After
 * install() has put the filter on the application, a Show event leads to measuring the window,
 * fitting it with placement::onScreen() and applying only what differs. showAt() and placeOf()
 * share one form of place, so a saved one can be restored.
 */
#include "app/WindowsOnScreen.h"

#include "model/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace zarvo {

namespace {
const char* const kName = "zarvo-windows-on-screen";
}  // namespace

void WindowsOnScreen::install() {
    QCoreApplication* app = QCoreApplication::instance();
    // The object name identifies the filter among the application's direct children, so a second
    // call finds it.
    if (app == nullptr || app->findChild<WindowsOnScreen*>(QLatin1String(kName),
                                                           Qt::FindDirectChildrenOnly) != nullptr)
        return;
    auto* filter = new WindowsOnScreen(app);
    filter->setObjectName(QLatin1String(kName));
    app->installEventFilter(filter);
}

bool WindowsOnScreen::showAt(QWidget& w, const std::optional<placement::WindowGeometry>& place) {
    if (!place) return false;
    // resize() takes the size without the frame, while move() takes the frame's corner.
    w.resize(place->size);
    w.move(place->framePosition);
    w.show();
    return true;
}

placement::WindowGeometry WindowsOnScreen::placeOf(const QWidget& w) {
    return {w.frameGeometry().topLeft(), w.size()};
}

bool WindowsOnScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    // Windows and dialogs only: menus, drop-down lists and tool tips place themselves.
    const Qt::WindowType type = w->windowType();
    if (!w->isWindow() || (type != Qt::Window && type != Qt::Dialog)) return false;
    const QScreen* screen = w->screen();
    if (screen == nullptr) return false;
    const QRect frame = w->frameGeometry();
    const QRect inner = w->geometry();
    // Frame thickness per side: a frame starting at x 100 with contents from 104 gives a left
    // margin of 4.
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    // The minimum is taken per direction: 300x200 and 250x240 give 300x240.
    const placement::WindowGeometry placed = placement::onScreen(
        {frame.topLeft(), inner.size()}, w->minimumSizeHint().expandedTo(w->minimumSize()), margins,
        screen->availableGeometry());
    if (placed.size != inner.size()) w->resize(placed.size);
    if (placed.framePosition != frame.topLeft()) w->move(placed.framePosition);
    return false;
}

}  // namespace zarvo
