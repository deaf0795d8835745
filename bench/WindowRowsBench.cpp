// The main window over configuration files of 1 000, 10 000 and 100 000 rows: what a user does
// to one row or to the view of all of them, each held against a floor of the same run.
//
//   Find/N             查找 of a caller code that only the last rows have, from the first row
//                      (the plain find the filter is held against)
//   FilterOn/N         ticking 只显示匹配的行 with that text, the grid painted after
//   FilterOff/N        unticking it again
//   Set/N              设置对应关系 on one row (a new name each time), undo step included
//   Undo/N             undoing that step (the redo between two undos is not timed)
//   Reload/N           the reload that ends every set and undo, alone (their floor)
//   PeakAfterSets      the window's peak memory after opening the 100 000 rows and after ten
//                      sets on one row each, in a process of its own (this program, started
//                      again with --peak-after-sets)
//
// Each repetition of each benchmark runs in a random order among the others' (interleaved),
// so that the load of a shared machine hits a case and its floor alike. Runs under any Qt
// platform; QT_QPA_PLATFORM=offscreen needs no display.

#include "BenchFixture.h"
#include "ChildProcess.h"
#include "MedianRatios.h"
#include "app/CZarvoDlg.h"
#include "app/FindDlg.h"
#include "app/GridFilter.h"
#include "app/GridView.h"
#include "operations/ConfigFiles.h"
#include "operations/TableChangeCommands.h"
#include "operations/TableLoader.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace zarvo;

namespace {

QString fileOf(int rows) {
    return QStringLiteral("行%1").arg(rows);
}

// The caller code of the last rows (the last five keys) of a file of `rows` rows.
QString lastCode(int rows) {
    return bench::callRow(rows - 1).code;
}

// VmHWM of this process, in KiB.
long peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The window on a workspace of the program folder `folder`.
struct Window {
    bench::BenchWorkspace<VirtualClock> bench;
    std::unique_ptr<CZarvoDlg> window;
    FindDlg* find = nullptr;

    explicit Window(const QString& folder) : bench(folder) {}

    bool open() {
        if (!bench.ws.OpenStore()) return false;
        window = std::make_unique<CZarvoDlg>(bench.ws);
        window->show();
        QApplication::processEvents();
        return true;
    }
    ~Window() { window.reset(); }

    void paint() {
        QApplication::processEvents();
        window->grid()->viewport()->repaint();
    }

    bool openFile(int rows) {
        Workspace& ws = bench.ws;
        if (find != nullptr) find->filterBox()->setChecked(false);
        if (ws.currentName() == fileOf(rows)) return true;
        if (!OpenFile(ws, fileOf(rows))) return false;
        // The window reads the file in steps; what is measured here needs all of it.
        while (ws.readingTable()) QApplication::processEvents();
        if (ws.table.rows() != rows) return false;
        paint();
        return true;
    }

    // The find window beside the main window, with the last rows' code as its text.
    FindDlg& findWith(int rows) {
        if (find == nullptr) {
            find = new FindDlg(bench.ws, *window->grid(), window.get());
            find->show();
        }
        find->textEdit()->setText(lastCode(rows));
        return *find;
    }

    // 设置对应关系 on row `row` with the name `name`.
    bool set(int row, const QString& name) {
        Workspace& ws = bench.ws;
        ws.table.setSelectedRow(row);
        ws.table.setName(row, name);
        ws.voiceSlots.clear();
        const bool ok = SetCorrespondenceCommand::run(ws, row);
        paint();
        return ok;
    }
};

struct Fixture {
    bench::ProgramFolderFixture folder;
    std::unique_ptr<Window> window;
    bool ready = false;

    Fixture() {
        for (int rows : {1000, 10000, 100000})
            if (!folder.addFile(fileOf(rows), rows, bench::callRow)) return;
        window = std::make_unique<Window>(folder.folder());
        ready = window->open();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

Window* windowOn(benchmark::State& state, int rows) {
    Fixture& f = fixture();
    if (!f.ready || !f.window->openFile(rows)) {
        state.SkipWithError("fixture");
        return nullptr;
    }
    return f.window.get();
}

void Find(benchmark::State& state) {
    const int rows = int(state.range(0));
    Window* w = windowOn(state, rows);
    if (w == nullptr) return;
    FindDlg& find = w->findWith(rows);
    for (auto _ : state) {
        state.PauseTiming();
        w->bench.ws.table.setSelectedRow(0);
        w->paint();
        state.ResumeTiming();
        find.findNext();
        w->paint();
        if (w->bench.ws.table.selectedRow() != rows - 5) state.SkipWithError("not found");
    }
}

void filter(benchmark::State& state, bool on) {
    const int rows = int(state.range(0));
    Window* w = windowOn(state, rows);
    if (w == nullptr) return;
    FindDlg& find = w->findWith(rows);
    for (auto _ : state) {
        state.PauseTiming();
        find.filterBox()->setChecked(!on);
        w->paint();
        state.ResumeTiming();
        find.filterBox()->setChecked(on);
        w->paint();
        if (find.filter().shownRows() != (on ? 5 : rows)) state.SkipWithError("wrong rows shown");
    }
    find.filterBox()->setChecked(false);
}

void FilterOn(benchmark::State& state) {
    filter(state, true);
}
void FilterOff(benchmark::State& state) {
    filter(state, false);
}

void Set(benchmark::State& state) {
    const int rows = int(state.range(0));
    Window* w = windowOn(state, rows);
    if (w == nullptr) return;
    int n = 0;
    for (auto _ : state) {
        if (!w->set(rows / 2, QStringLiteral("A%1").arg(++n % 2 + 1)))
            state.SkipWithError("set refused");
    }
}

void Undo(benchmark::State& state) {
    const int rows = int(state.range(0));
    Window* w = windowOn(state, rows);
    if (w == nullptr) return;
    Workspace& ws = w->bench.ws;
    if (!w->set(rows / 2, QStringLiteral("B1")) || !w->set(rows / 2, QStringLiteral("B2"))) {
        state.SkipWithError("set refused");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        RedoTableChange(ws);  // nothing to redo the first time
        w->paint();
        state.ResumeTiming();
        if (!UndoTableChange(ws)) state.SkipWithError("undo refused");
        w->paint();
    }
}

void Reload(benchmark::State& state) {
    const int rows = int(state.range(0));
    Window* w = windowOn(state, rows);
    if (w == nullptr) return;
    for (auto _ : state) {
        ReloadTable(w->bench.ws);
        w->paint();
    }
}

// The child's part: prints "open_kib=... sets_kib=..." and ends; false on a failure.
bool peakAfterSets(const QString& folder) {
    Window w(folder);
    if (!w.open() || !w.openFile(100000)) return false;
    const long afterOpen = peakKiB();
    for (int i = 0; i < 10; ++i)
        if (!w.set(50000 + i, QStringLiteral("C%1").arg(i + 1))) return false;
    std::printf("open_kib=%ld sets_kib=%ld\n", afterOpen, peakKiB());
    std::fflush(stdout);
    return true;
}

QString self;

void PeakAfterSets(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("fixture");
        return;
    }
    // The window here lets go of the big file, which the child opens.
    if (!f.window->openFile(1000)) {
        state.SkipWithError("fixture");
        return;
    }
    const QString out = f.folder.home.filePath(QStringLiteral("peak.txt"));
    for (auto _ : state) {
        bench::ChildOptions options;
        options.stdoutFile = out;
        options.environment = f.folder.environment();
        const bench::ChildRun run = bench::runChild(
            self, {QStringLiteral("--peak-after-sets"), f.folder.folder()}, options);
        long open = 0, sets = 0;
        if (!run.ok ||
            std::sscanf(run.output.constData(), "open_kib=%ld sets_kib=%ld", &open, &sets) != 2) {
            state.SkipWithError("probe failed");
            return;
        }
        state.counters["open_kib"] = double(open);
        state.counters["sets_kib"] = double(sets);
    }
}

constexpr int kReps = 5;

BENCHMARK(Find)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(kReps);
BENCHMARK(FilterOn)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(kReps);
BENCHMARK(FilterOff)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(kReps);
BENCHMARK(Set)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(kReps);
BENCHMARK(Undo)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(kReps);
BENCHMARK(Reload)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(kReps);
BENCHMARK(PeakAfterSets)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

// "a / (1.5 × b + 1.1 × c)": the goal of a change at 100 000 rows, against the same change at
// 1 000 rows and the reload it ends with.
void printChangeRatio(const bench::MedianRatios& r, const char* label, const std::string& big,
                      const std::string& small) {
    bench::MedianRatios::Times b, s, reload;
    if (!r.find(big, &b) || !r.find(small, &s) || !r.find("Reload/100000", &reload)) {
        std::printf("%s: not measured\n", label);
        return;
    }
    std::printf("%s: %.3f (goal <= 1; CPU time ratio %.3f)\n", label,
                b.real / (1.5 * s.real + 1.1 * reload.real),
                b.cpu / (1.5 * s.cpu + 1.1 * reload.cpu));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--peak-after-sets") == 0)
        return peakAfterSets(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    self = QCoreApplication::applicationFilePath();
    bench::Arguments args(argc, argv);
    benchmark::Initialize(&args.argc, args.argv());
    if (benchmark::ReportUnrecognizedArguments(args.argc, args.argv())) return 1;
    bench::MedianRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("filter on at 100k rows / plain find of the same text", "FilterOn/100000",
                        "Find/100000", 1.5);
    reporter.printRatio("filter off at 100k rows / plain find of the same text", "FilterOff/100000",
                        "Find/100000", 1.5);
    reporter.printRatio("filter on, 100k rows / 10k rows", "FilterOn/100000", "FilterOn/10000", 11);
    printChangeRatio(reporter, "设置对应关系 on one row at 100k / (1.5 × at 1k + 1.1 × reload)",
                     "Set/100000", "Set/1000");
    printChangeRatio(reporter, "undo of it at 100k / (1.5 × at 1k + 1.1 × reload)", "Undo/100000",
                     "Undo/1000");
    double open = 0, sets = 0;
    if (reporter.counter("PeakAfterSets", "open_kib", &open) &&
        reporter.counter("PeakAfterSets", "sets_kib", &sets) && open > 0) {
        std::printf(
            "window peak memory after ten sets / after the open of 100k rows (%.0f MiB): %.3f "
            "(goal <= 1.2)\n",
            open / 1024, sets / open);
    } else {
        std::printf("window peak memory after ten sets / after the open: not measured\n");
    }
    benchmark::Shutdown();
    // The window goes while the application still exists, not among the static objects.
    fixture().window.reset();
    return 0;
}
