// The window program as it starts, with an event filter that notes the grid's first paint:
// the zarvo window's own start-up (CZarvoApp) runs unchanged. It prints the monotonic time
// at the end of that paint (paint_ns=...), the grid's rows and the peak memory so far
// (peak_kib=...), then ends at once.
//
//   window_probe window [zarvo's options]      the grid's first paint (an empty window)
//   window_probe open=NAME [zarvo's options]   opens NAME through 文件 → 打开 after the first
//                                              paint, as a user does, and notes the grid's
//                                              first paint with rows

#include "app/CCreateDlg.h"
#include "app/CZarvoApp.h"
#include "app/CZarvoDlg.h"
#include "app/GridView.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <time.h>

using namespace zarvo;

namespace {

// VmHWM of this process. Measured here, since a process started with posix_spawn (vfork)
// reports the starting program's peak too when it is the higher one.
long peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

class GridPaintProbe : public QObject {
public:
    explicit GridPaintProbe(QString openName) : m_openName(std::move(openName)) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* dlg = qobject_cast<CCreateDlg*>(object)) {
                dlg->nameEdit()->setText(m_openName);
                QMetaObject::invokeMethod(dlg, "accept", Qt::QueuedConnection);
            }
            return false;
        }
        if (event->type() != QEvent::Paint || m_painting) return false;
        auto* grid = qobject_cast<GridView*>(object->parent());
        if (grid == nullptr || object != grid->viewport()) return false;
        const int rows = grid->model()->rowCount();
        if (!m_openName.isEmpty() && rows == 0) {
            if (!m_opening) {
                m_opening = true;
                // Twice queued: the window opens its store on a call queued by this same
                // paint, which must run first.
                auto* window = qobject_cast<CZarvoDlg*>(grid->window());
                QTimer::singleShot(0, window, [window] {
                    QTimer::singleShot(0, window,
                                       [window] { window->action(CZarvoDlg::CmdOpen)->trigger(); });
                });
            }
            return false;
        }
        // The paint itself counts: it runs here, then the time is taken.
        m_painting = true;
        QCoreApplication::sendEvent(object, event);
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        std::printf("paint_ns=%lld rows=%d peak_kib=%ld\n",
                    static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec, rows, peakKiB());
        std::fflush(stdout);
        std::_Exit(0);
    }

private:
    QString m_openName;
    bool m_opening = false;
    bool m_painting = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_probe window|open=NAME [zarvo's options]\n");
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString openName = mode.startsWith(QLatin1String("open=")) ? mode.mid(5) : QString();
    // The window's own arguments, without the mode.
    std::memmove(argv + 1, argv + 2, sizeof(char*) * size_t(argc - 1));
    --argc;
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const CZarvoApp::Options options = CZarvoApp::parseArguments(arguments);
    if (options.action != CZarvoApp::Options::Action::Run)
        return CZarvoApp::answerWithoutWindow(options);

    QApplication app(argc, argv);
    GridPaintProbe probe(openName);
    app.installEventFilter(&probe);
    CZarvoApp zarvoApp;
    return zarvoApp.InitInstance(options);
}
