// The floor of a window's cold start: a bare QMainWindow program. It prints the monotonic time
// of its first paint (paint_ns=...), then ends at once.
//
//   bare_window_probe          the window alone: no text, so no font is ever looked up
//   bare_window_probe label    the window showing one word, 待命, in the program's font, read
//                              as the program reads it: the floor of any window with a text

#include "app/ProgramFont.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    const bool label = argc > 1 && std::strcmp(argv[1], "label") == 0;
    QApplication app(argc, argv);
    FirstPaint probe;
    app.installEventFilter(&probe);
    if (label) QApplication::setFont(zarvo::ProgramFont::font());
    QMainWindow window;
    if (label) window.setCentralWidget(new QLabel(QStringLiteral("待命")));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
