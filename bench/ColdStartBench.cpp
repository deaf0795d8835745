// The window's cold start: from the moment its process is created to its first paint, against
// a bare QMainWindow program started the same way. Each repetition starts both, one after the
// other, so both see the same machine load; the ratio printed is the median of the
// repetitions' ratios. The window opens its database after that paint, so the key derivation
// is not part of it. All run on the offscreen platform, with a profile of their own.
//
// The bare program draws no text, so it never reads the font setup nor loads a face. Beside
// it, the same program showing one word in the program's font is measured too: what any window
// with a text costs at least, which the goal's ratio is set against.

#include "BenchFixture.h"
#include "ChildProcess.h"
#include "MedianRatios.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace zarvo;

namespace {

struct Fixture {
    bench::ProgramFolderFixture folder;
    bool ready = false;
    Fixture() { ready = folder.addFile(QStringLiteral("小"), 50, bench::callRow); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

struct Start {
    double ms = -1;  // from the process's creation to the first paint it reported
    double cpuMs = 0;
};

Start firstPaint(const QString& program, const QStringList& arguments) {
    bench::ChildOptions options;
    options.environment = fixture().folder.environment();
    options.stdoutFile = fixture().folder.home.filePath(QStringLiteral("probe.out"));
    const bench::ChildRun run = bench::runChild(program, arguments, options);
    const qint64 paintNs = bench::reportedValue(run.output, "paint_ns");
    if (!run.ok || paintNs < run.startNs) return {};
    return {double(paintNs - run.startNs) / 1e6, run.cpuMs};
}

Start bareStart() {
    return firstPaint(QStringLiteral(ZARVO_BARE_WINDOW_PROBE), {});
}

Start labelStart() {
    return firstPaint(QStringLiteral(ZARVO_BARE_WINDOW_PROBE), {QStringLiteral("label")});
}

Start windowStart() {
    return firstPaint(
        QStringLiteral(ZARVO_WINDOW_PROBE),
        {QStringLiteral("window"), QStringLiteral("--home"), fixture().folder.folder()});
}

void ColdStart(benchmark::State& state) {
    if (!fixture().ready) return state.SkipWithError("fixture");
    double ratio = 0, cpuRatio = 0, labelRatio = 0;
    Start bare, label, window;
    for (auto _ : state) {
        bare = bareStart();
        label = labelStart();
        window = windowStart();
        if (bare.ms <= 0 || label.ms <= 0 || window.ms <= 0)
            return state.SkipWithError("a probe did not paint");
        ratio = window.ms / bare.ms;
        cpuRatio = window.cpuMs / bare.cpuMs;
        labelRatio = label.ms / bare.ms;
        state.SetIterationTime(window.ms / 1000);
    }
    state.counters["bare_ms"] = bare.ms;
    state.counters["ratio"] = ratio;
    state.counters["cpu_ratio"] = cpuRatio;
    state.counters["label_ratio"] = labelRatio;
}

BENCHMARK(ColdStart)->Iterations(1)->Repetitions(9)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // One start of each first, so that neither pays for reading its libraries from disk alone.
    if (fixture().ready) {
        bareStart();
        labelStart();
        windowStart();
    }
    bench::MedianRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ratio = 0, labelRatio = 0;
    if (reporter.counter("ColdStart", "ratio", &ratio) &&
        reporter.counter("ColdStart", "label_ratio", &labelRatio)) {
        std::printf(
            "cold start to first paint, ratio to a bare QMainWindow program: %.3f "
            "(goal <= 1.5)\n",
            ratio);
        std::printf(
            "the bare program showing one word in the program's font, ratio to it: %.3f "
            "(no goal: the least a window with a text costs)\n",
            labelRatio);
    } else
        std::printf(
            "cold start to first paint, ratio to a bare QMainWindow program: not "
            "measured\n");
    benchmark::Shutdown();
    return 0;
}
