// The window opening a configuration file of 100 000 rows, each with nine voice paths (all
// present, 900 distinct files), against the empty window: from the moment the process is
// created to the grid's first paint, with its rows for the big file (the file is opened
// through 文件 → 打开 right after the first paint, as a user does); that paint shows the rows
// of the read's first step, before the rest of the file is read in steps. From that paint on,
// a scroll of the grid is posted, and another each time one is answered, until the read ends:
// the time from the start to the first answer, from the paint to it (goal: 100 ms at most)
// and the longest any of them waited (the same goal) are printed, and the time to the end of
// the whole read beside them. The peak memory of the whole open is held against
// what the data and the window need at least: a bare sqlcipher shell selecting the same rows,
// plus the empty window. Each repetition runs all three, one after the other, so
// they see the same machine load; the ratios printed are the medians of the repetitions'.

#include "BenchFixture.h"
#include "ChildProcess.h"
#include "MedianRatios.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace zarvo;

namespace {

constexpr int kRows = 100000;
constexpr int kVoiceFiles = 900;
const QString kBigFile = QStringLiteral("十万行");

struct Fixture {
    bench::ProgramFolderFixture folder;
    bool ready = false;

    Fixture() {
        const QString voices = folder.folder() + QStringLiteral("voices/");
        if (!QDir().mkpath(voices)) return;
        for (int v = 0; v < kVoiceFiles; ++v) {
            QFile f(voices + QStringLiteral("语音%1.mp3").arg(v));
            if (!f.open(QIODevice::WriteOnly)) return;
        }
        auto voiceOf = [&voices](int i, int slot) {
            return voices + QStringLiteral("语音%1.mp3").arg((i * 9 + slot) % kVoiceFiles);
        };
        ready = folder.addFile(kBigFile, kRows, [&voiceOf](int i) {
            RelationRow r = bench::callRow(i);
            r.noticeVoice = voiceOf(i, 0);
            for (int v = 0; v < 8; ++v) r.voices[size_t(v)] = voiceOf(i, v + 1);
            return r;
        });
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

struct Probe {
    double ms = -1;             // process creation to the grid's paint
    double loadedMs = -1;       // process creation to the end of the file's whole read
    double answerMs = -1;       // process creation to the first scroll answered after the paint
    double longestWaitMs = -1;  // the longest a scroll waited for its answer during the read
    double cpuMs = 0;
    long peakKiB = 0;
    int rows = -1;
    bool complete = false;  // the grid's first row had its caller code at the end
};

Probe runWindow(const QString& mode) {
    bench::ChildOptions options;
    options.environment = fixture().folder.environment();
    options.stdoutFile = fixture().folder.home.filePath(QStringLiteral("probe.out"));
    const bench::ChildRun run =
        bench::runChild(QStringLiteral(ZARVO_WINDOW_PROBE),
                        {mode, QStringLiteral("--home"), fixture().folder.folder()}, options);
    Probe p;
    const qint64 paintNs = bench::reportedValue(run.output, "paint_ns");
    if (!run.ok || paintNs < run.startNs) return p;
    p.ms = double(paintNs - run.startNs) / 1e6;
    p.loadedMs = double(bench::reportedValue(run.output, "loaded_ns") - run.startNs) / 1e6;
    p.complete = bench::reportedValue(run.output, "complete") == 1;
    // A read that ended before a scroll came was answered at its end.
    const qint64 answerNs = bench::reportedValue(run.output, "answer_ns");
    p.answerMs = answerNs > 0 ? double(answerNs - run.startNs) / 1e6 : p.loadedMs;
    p.longestWaitMs = double(bench::reportedValue(run.output, "longest_wait_ns")) / 1e6;
    p.cpuMs = run.cpuMs;
    p.peakKiB = long(bench::reportedValue(run.output, "peak_kib"));
    p.rows = int(bench::reportedValue(run.output, "rows_loaded"));
    return p;
}

// Peak memory of the sqlcipher shell selecting the big file's rows; 0 when it failed. GNU
// time measures it: it forks a small process for the shell, whose peak is then the shell's
// own (a process started by this program would carry this program's peak with it).
long shellSelectKiB() {
    static const QString script =
        fixture().folder.shellScript(QStringLiteral("SELECT * FROM Relation WHERE FileName = '") +
                                     kBigFile + QStringLiteral("';"));
    const QString report = fixture().folder.home.filePath(QStringLiteral("time.out"));
    bench::ChildOptions options;
    options.stdinFile = script;
    const bench::ChildRun run =
        bench::runChild(QStringLiteral("/usr/bin/time"),
                        {QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), report,
                         QStringLiteral("sqlcipher"), fixture().folder.database()},
                        options);
    QFile f(report);
    if (!run.ok || !f.open(QIODevice::ReadOnly)) return 0;
    return f.readAll().trimmed().toLong();
}

void OpenBigTable(benchmark::State& state) {
    if (!fixture().ready) return state.SkipWithError("fixture");
    double timeRatio = 0, memoryRatio = 0, cpuRatio = 0, loadedRatio = 0;
    double answerAfterPaint = 0;
    Probe empty, big;
    long shell = 0;
    for (auto _ : state) {
        empty = runWindow(QStringLiteral("window"));
        big = runWindow(QStringLiteral("open=") + kBigFile);
        shell = shellSelectKiB();
        if (empty.ms <= 0 || big.ms <= 0 || shell <= 0 || big.peakKiB <= 0)
            return state.SkipWithError("a program failed");
        if (big.rows != kRows || !big.complete)
            return state.SkipWithError("the grid did not show every row");
        timeRatio = big.ms / empty.ms;
        answerAfterPaint = big.answerMs - big.ms;
        loadedRatio = big.loadedMs / empty.loadedMs;
        cpuRatio = big.cpuMs / empty.cpuMs;
        memoryRatio = double(big.peakKiB) / double(shell + empty.peakKiB);
        state.SetIterationTime(big.ms / 1000);
    }
    state.counters["empty_ms"] = empty.ms;
    state.counters["peak_MiB"] = double(big.peakKiB) / 1024;
    state.counters["empty_MiB"] = double(empty.peakKiB) / 1024;
    state.counters["sqlcipher_MiB"] = double(shell) / 1024;
    state.counters["time_ratio"] = timeRatio;
    state.counters["cpu_ratio"] = cpuRatio;
    state.counters["loaded_ratio"] = loadedRatio;
    state.counters["memory_ratio"] = memoryRatio;
    state.counters["start_to_answer_ms"] = big.answerMs;
    state.counters["answer_after_paint_ms"] = answerAfterPaint;
    state.counters["longest_wait_ms"] = big.longestWaitMs;
    state.counters["loaded_ms"] = big.loadedMs;
}

BENCHMARK(OpenBigTable)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // ZARVO_BENCH_KEEP=1 keeps the program folder and names it, to run window_probe on it
    // by hand (under perf, say).
    if (qEnvironmentVariableIntValue("ZARVO_BENCH_KEEP") == 1 && fixture().ready) {
        fixture().folder.home.setAutoRemove(false);
        std::printf("program folder kept: %s\n", qPrintable(fixture().folder.folder()));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (fixture().ready) runWindow(QStringLiteral("window"));  // libraries read from disk once
    bench::MedianRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double timeRatio = 0, memoryRatio = 0, cpuRatio = 0, loadedRatio = 0;
    double startToAnswer = 0, answerAfterPaint = 0, longestWait = 0, loadedMs = 0;
    if (reporter.counter("OpenBigTable", "time_ratio", &timeRatio) &&
        reporter.counter("OpenBigTable", "loaded_ratio", &loadedRatio) &&
        reporter.counter("OpenBigTable", "cpu_ratio", &cpuRatio) &&
        reporter.counter("OpenBigTable", "memory_ratio", &memoryRatio) &&
        reporter.counter("OpenBigTable", "start_to_answer_ms", &startToAnswer) &&
        reporter.counter("OpenBigTable", "answer_after_paint_ms", &answerAfterPaint) &&
        reporter.counter("OpenBigTable", "longest_wait_ms", &longestWait) &&
        reporter.counter("OpenBigTable", "loaded_ms", &loadedMs)) {
        std::printf(
            "window open of 100000 rows, ratio to an empty window: %.3f (goal <= 3; CPU "
            "time ratio %.3f)\n",
            timeRatio, cpuRatio);
        std::printf(
            "the same open to a window that answers input: %.0f ms from the start, %.1f ms "
            "after the first paint (goal <= 100 ms)\n",
            startToAnswer, answerAfterPaint);
        std::printf(
            "the longest a scroll waited for its answer while the rest was read: %.1f ms (goal "
            "<= 100 ms)\n",
            longestWait);
        std::printf(
            "the same open to the end of the file's whole read: %.0f ms, ratio to an empty "
            "window: %.3f (no goal)\n",
            loadedMs, loadedRatio);
        std::printf(
            "peak memory of that open, ratio to sqlcipher SELECT + empty window: %.3f "
            "(goal <= 1.5)\n",
            memoryRatio);
    } else {
        std::printf("window open of 100000 rows, ratio to an empty window: not measured\n");
    }
    benchmark::Shutdown();
    return 0;
}
