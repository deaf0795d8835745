// The window program as it starts, with an event filter that notes the grid's first paint:
// the zarvo window's own start-up (CZarvoApp::run) runs unchanged. It prints the monotonic time
// at the end of that paint (paint_ns=...) and the grid's rows then. With a file opened, a scroll
// of the grid (a wheel event) is then posted, and another each time one is answered, until the
// file's read (in steps) has ended: the time the first was answered (answer_ns=...) and the
// longest any of them waited (longest_wait_ns=...). At the end of the read (at once for the
// empty window) the time (loaded_ns=...), the grid's rows, whether its first row has its caller
// code (complete=1) and the peak memory of the whole run (peak_kib=...), then it ends.
//
//   window_probe window [zarvo's options]      the grid's first paint (an empty window)
//   window_probe open=NAME [zarvo's options]   opens NAME through 文件 → 打开 after the first
//                                              paint, as a user does, and notes the grid's
//                                              first paint with rows

#include "app/CCreateDlg.h"
#include "app/CZarvoApp.h"
#include "app/CZarvoDlg.h"
#include "app/CorrespondenceModel.h"
#include "app/GridView.h"
#include "model/CorrespondenceTable.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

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

long long nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec;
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
        if (event->type() == QEvent::Wheel && m_wheelPostedNs > 0) {
            auto* grid = qobject_cast<GridView*>(object->parent());
            if (grid == nullptr || object != grid->viewport()) return false;
            const long long now = nowNs();
            if (m_answerNs == 0) m_answerNs = now;
            m_longestWaitNs = std::max(m_longestWaitNs, now - m_wheelPostedNs);
            m_wheelPostedNs = 0;
            // Posted while posted events are sent: it waits for the event loop's next pass.
            if (!m_loaded) postWheel(grid);
            return false;
        }
        if (event->type() != QEvent::Paint || m_painting) return false;
        auto* grid = qobject_cast<GridView*>(object->parent());
        if (grid == nullptr || object != grid->viewport()) return false;
        const int rows = grid->model()->rowCount();
        if (!m_openName.isEmpty() && rows == 0) {
            if (!m_opening) {
                m_opening = true;
                // The end of a read builds the editors' name lists, once.
                QObject::connect(&grid->gridModel().table(),
                                 &CorrespondenceTable::editorItemsChanged, grid, [this, grid] {
                                     if (m_loaded) return;
                                     m_loaded = true;
                                     m_loadedNs = nowNs();
                                     if (m_paintNs > 0) finish(grid);
                                 });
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
        m_paintNs = nowNs();
        std::printf("paint_ns=%lld rows=%d\n", m_paintNs, rows);
        if (m_openName.isEmpty()) {
            QTimer::singleShot(0, grid, [this, grid] {
                m_loadedNs = nowNs();
                finish(grid);
            });
        } else if (m_loaded) {
            finish(grid);
        } else {
            postWheel(grid);
        }
        return true;
    }

private:
    void postWheel(GridView* grid) {
        const QPointF at(grid->viewport()->width() / 2.0, grid->viewport()->height() / 2.0);
        m_wheelPostedNs = nowNs();
        QCoreApplication::postEvent(
            grid->viewport(),
            new QWheelEvent(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
    }

    void finish(GridView* grid) {
        const bool complete =
            grid->model()->rowCount() > 0 &&
            !grid->model()->index(0, zarvo::ColCode - 1).data().toString().isEmpty();
        std::printf("answer_ns=%lld longest_wait_ns=%lld\n", m_answerNs, m_longestWaitNs);
        std::printf("loaded_ns=%lld rows_loaded=%d complete=%d peak_kib=%ld\n", m_loadedNs,
                    grid->model()->rowCount(), complete ? 1 : 0, peakKiB());
        std::fflush(stdout);
        std::_Exit(0);
    }

    long long m_paintNs = 0;
    long long m_loadedNs = 0;
    long long m_wheelPostedNs = 0;
    long long m_answerNs = 0;
    long long m_longestWaitNs = 0;
    bool m_loaded = false;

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
    GridPaintProbe probe(openName);
    return CZarvoApp::run(argc, argv,
                          [&probe](QApplication& app) { app.installEventFilter(&probe); });
}
