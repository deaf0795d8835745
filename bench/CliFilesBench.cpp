// `zarvo-cli files` against the sqlcipher shell opening the same database with its key and
// listing the configuration names: both whole processes, from creation to exit. Each
// repetition runs both, one after the other, so both see the same machine load; the ratio
// printed is the median of the repetitions' ratios.

#include "BenchFixture.h"
#include "ChildProcess.h"
#include "MedianRatios.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace zarvo;

namespace {

constexpr int kFiles = 20;
constexpr int kRowsPerFile = 100;

struct Fixture {
    bench::ProgramFolderFixture folder;
    QString script;
    bool ready = false;
    Fixture() {
        for (int f = 0; f < kFiles; ++f)
            if (!folder.addFile(QStringLiteral("配置%1").arg(f), kRowsPerFile, bench::callRow))
                return;
        script =
            folder.shellScript(QStringLiteral("SELECT FileName FROM Relation GROUP BY FileName;"));
        ready = !script.isEmpty();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

struct Listing {
    double ms = -1;  // wall time of a run that listed every name
    double cpuMs = 0;
};

Listing listing(const QString& program, const QStringList& arguments, const QString& stdinFile) {
    bench::ChildOptions options;
    options.environment = fixture().folder.environment();
    options.stdinFile = stdinFile;
    options.stdoutFile = fixture().folder.home.filePath(QStringLiteral("names.out"));
    const bench::ChildRun run = bench::runChild(program, arguments, options);
    const QString out = QString::fromUtf8(run.output);
    if (!run.ok || out.count(QStringLiteral("配置")) != kFiles) return {};
    return {run.wallMs(), run.cpuMs};
}

Listing cli() {
    return listing(QStringLiteral(ZARVO_CLI),
                   {QStringLiteral("--home"), fixture().folder.folder(), QStringLiteral("files")},
                   {});
}

Listing shell() {
    return listing(QStringLiteral("sqlcipher"), {fixture().folder.database()}, fixture().script);
}

void CliFiles(benchmark::State& state) {
    if (!fixture().ready) return state.SkipWithError("fixture");
    double ratio = 0, cpuRatio = 0;
    Listing byShell, byCli;
    for (auto _ : state) {
        byShell = shell();
        byCli = cli();
        if (byShell.ms <= 0 || byCli.ms <= 0) return state.SkipWithError("a listing failed");
        ratio = byCli.ms / byShell.ms;
        cpuRatio = byCli.cpuMs / byShell.cpuMs;
        state.SetIterationTime(byCli.ms / 1000);
    }
    state.counters["sqlcipher_ms"] = byShell.ms;
    state.counters["ratio"] = ratio;
    state.counters["cpu_ratio"] = cpuRatio;
}

BENCHMARK(CliFiles)->Iterations(1)->Repetitions(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (fixture().ready) {  // libraries read from disk once
        shell();
        cli();
    }
    bench::MedianRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ratio = 0;
    if (reporter.counter("CliFiles", "ratio", &ratio))
        std::printf(
            "zarvo-cli files, ratio to the sqlcipher shell listing the names: %.3f "
            "(goal <= 1.3)\n",
            ratio);
    else
        std::printf(
            "zarvo-cli files, ratio to the sqlcipher shell listing the names: not "
            "measured\n");
    benchmark::Shutdown();
    return 0;
}
