// The window's cold start: from the moment its process is created to its first paint, against
// a bare QMainWindow program showing one word in the program's font, started the same way. Each repetition starts both, one after the
// other, so both see the same machine load; the ratio printed is the median of the
// repetitions' ratios. The window opens its database after that paint, so the key derivation
// is not part of it. All run on the offscreen platform, with a profile of their own.
//
// That one word is what any window with a text costs at least: the font setup read and a first
// CJK glyph drawn. The goal's ratio is set against it. The same program without the word, which
// never reads the font setup nor loads a face, is measured beside it for information.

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
    double ratio = 0, cpuRatio = 0, labelRatio = 0, bareRatio = 0;
    Start bare, label, window;
    for (auto _ : state) {
        bare = bareStart();
        label = labelStart();
        window = windowStart();
        if (bare.ms <= 0 || label.ms <= 0 || window.ms <= 0)
            return state.SkipWithError("a probe did not paint");
        ratio = window.ms / label.ms;
        cpuRatio = window.cpuMs / label.cpuMs;
        labelRatio = label.ms / bare.ms;
        bareRatio = window.ms / bare.ms;
        state.SetIterationTime(window.ms / 1000);
    }
    state.counters["bare_ms"] = bare.ms;
    state.counters["ratio"] = ratio;
    state.counters["cpu_ratio"] = cpuRatio;
    state.counters["label_ratio"] = labelRatio;
    state.counters["bare_ratio"] = bareRatio;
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
    double ratio = 0, labelRatio = 0, bareRatio = 0;
    if (reporter.counter("ColdStart", "ratio", &ratio) &&
        reporter.counter("ColdStart", "label_ratio", &labelRatio) &&
        reporter.counter("ColdStart", "bare_ratio", &bareRatio)) {
        std::printf(
            "cold start to first paint, ratio to a bare program showing one word in the "
            "program's font: %.3f (goal <= 1.8)\n",
            ratio);
        std::printf(
            "... ratio to the bare program without the word: %.3f, the word alone: %.3f "
            "(no goal)\n",
            bareRatio, labelRatio);
    } else
        std::printf(
            "cold start to first paint, ratio to a bare program showing one word in the "
            "program's font: not measured\n");
    benchmark::Shutdown();
    return 0;
}
