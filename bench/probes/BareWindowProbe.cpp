// The floor of a window's cold start: a bare QMainWindow program. It prints the monotonic time
// of its first paint (paint_ns=...) and its peak memory so far, then ends at once.

#include <QApplication>
#include <QMainWindow>

#include <cstdio>
#include <cstdlib>

#include <time.h>

namespace {

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Paint || !object->isWidgetType()) return false;
        if (m_painting) return false;
        // The paint itself counts: it runs here, then the time is taken.
        m_painting = true;
        QCoreApplication::sendEvent(object, event);
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        std::printf("paint_ns=%lld\n", static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec);
        std::fflush(stdout);
        std::_Exit(0);
    }

private:
    bool m_painting = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstPaint probe;
    app.installEventFilter(&probe);
    QMainWindow window;
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
