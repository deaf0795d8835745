// The main window opening a 10 000-row configuration file whose 90 000 voice paths are all
// missing, against the same rows with every voice file present; then the reload that ends
// 设置对应关系 (LoadTable) on each. Each case ends with the window and the missing-voice list
// painted. The repetitions of the four cases run interleaved, in a random order
// (bench::Arguments). Runs under any Qt platform; QT_QPA_PLATFORM=offscreen needs no display.

#include "BenchPorts.h"
#include "MedianRatios.h"
#include "app/CErrorDlg.h"
#include "app/CZarvoDlg.h"
#include "app/GridView.h"
#include "common/Clock.h"
#include "operations/ConfigFiles.h"
#include "operations/TableLoader.h"
#include "operations/Workspace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zarvo;

namespace {

constexpr int kRows = 10000;
const QString kPresent = QStringLiteral("齐全");
const QString kMissing = QStringLiteral("缺失");
const QString kEmpty = QStringLiteral("空");

RelationRow fixtureRow(int i, const QString& file, const QString& voiceDir) {
    RelationRow r;
    r.code = QStringLiteral("%1").arg(i / 5, 5, 16, QLatin1Char('0')).toUpper();
    r.key = QString::number(i % 5 + 1);
    r.type = QStringLiteral("呼叫");
    r.name = QString::number(i % 10000);
    r.display = QStringLiteral("静止");
    r.folder = QStringLiteral("VAVOR_%1").arg(i / 1000, 2, 10, QLatin1Char('0'));
    r.mp3Name = QStringLiteral("%1.mp3").arg(i % 1000, 3, 10, QLatin1Char('0'));
    r.noticeVoice = voiceDir + QStringLiteral("提示%1.mp3").arg(i);
    for (int v = 0; v < 8; ++v)
        r.voices[size_t(v)] = voiceDir + QStringLiteral("语音%1_%2.mp3").arg(i).arg(v + 1);
    r.fileName = file;
    return r;
}

struct Fixture {
    QTemporaryDir home;
    std::unique_ptr<bench::BenchWorkspace<VirtualClock>> bench;
    std::unique_ptr<CZarvoDlg> window;
    bool ready = false;

    Fixture() {
        const QString folder = home.path() + QLatin1Char('/');
        QDir(folder).mkpath(QStringLiteral("voices"));
        bench = std::make_unique<bench::BenchWorkspace<VirtualClock>>(folder);
        Workspace& ws = bench->ws;
        if (!ws.OpenStore() || !ws.store.beginTransaction()) return;
        // Nine distinct voice paths per row: the present file's all exist, the missing file's
        // lie in a folder that does not.
        for (int i = 0; i < kRows; ++i) {
            const RelationRow present = fixtureRow(i, kPresent, folder + "voices/");
            const RelationRow missing = fixtureRow(i, kMissing, folder + "gone/");
            if (!ws.store.InsertRow(present) || !ws.store.InsertRow(missing)) return;
            QStringList paths{present.noticeVoice};
            for (const QString& v : present.voices) paths << v;
            for (const QString& p : paths) {
                QFile f(p);
                if (!f.open(QIODevice::WriteOnly)) return;
            }
        }
        if (!ws.store.commit()) return;
        window = std::make_unique<CZarvoDlg>(ws);
        window->show();
        QApplication::processEvents();
        ready = true;
    }

    // Lets the window and the missing-voice list lay out and paint what the load left.
    void paint() {
        QApplication::processEvents();
        window->grid()->viewport()->repaint();
        if (CErrorDlg* list = window->missingVoiceWindow(); list != nullptr && list->isVisible())
            list->view()->viewport()->repaint();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void openWindow(benchmark::State& state, const QString& file, int missing) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("fixture");
        return;
    }
    Workspace& ws = f.bench->ws;
    for (auto _ : state) {
        state.PauseTiming();
        OpenFile(ws, kEmpty);
        f.paint();
        state.ResumeTiming();
        if (!OpenFile(ws, file)) state.SkipWithError("open refused");
        f.paint();
        if (ws.table.rows() != kRows || ws.missing.count() != missing)
            state.SkipWithError("wrong rows or missing entries");
    }
}

void reloadWindow(benchmark::State& state, const QString& file, int missing) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("fixture");
        return;
    }
    Workspace& ws = f.bench->ws;
    if (ws.currentName() != file) OpenFile(ws, file);
    f.paint();
    for (auto _ : state) {
        LoadTable(ws);
        f.paint();
        if (ws.table.rows() != kRows || ws.missing.count() != missing)
            state.SkipWithError("wrong rows or missing entries");
    }
}

void OpenPresent(benchmark::State& s) {
    openWindow(s, kPresent, 0);
}
void OpenMissing(benchmark::State& s) {
    openWindow(s, kMissing, 9 * kRows);
}
void ReloadPresent(benchmark::State& s) {
    reloadWindow(s, kPresent, 0);
}
void ReloadMissing(benchmark::State& s) {
    reloadWindow(s, kMissing, 9 * kRows);
}

BENCHMARK(OpenPresent)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(OpenMissing)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(ReloadPresent)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(ReloadMissing)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::Arguments args(argc, argv);
    benchmark::Initialize(&args.argc, args.argv());
    if (benchmark::ReportUnrecognizedArguments(args.argc, args.argv())) return 1;
    bench::MedianRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("window open, 90000 missing voice entries / voices present", "OpenMissing",
                        "OpenPresent", 2.0);
    reporter.printRatio("reload after 设置对应关系, missing / present", "ReloadMissing",
                        "ReloadPresent", 2.0);
    benchmark::Shutdown();
    // The window goes while the application still exists, not among the static objects.
    fixture().window.reset();
    return 0;
}
