// `zarvo-cli files` against the sqlcipher shell opening the same database with its key and
// listing the configuration names: both whole processes, from creation to exit. Each
// repetition runs both, one after the other, so both see the same machine load; the ratio
// printed is the median of the repetitions' ratios. Two databases: 20 files of 100 rows (2,000
// rows, where opening the database is most of the work) and 20 files of 5,000 rows (100,000
// rows).

#include "BenchFixture.h"
#include "ChildProcess.h"
#include "MedianRatios.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

using namespace zarvo;

namespace {

constexpr int kFiles = 20;

struct Fixture {
    bench::ProgramFolderFixture folder;
    QString script;
    bool ready = false;
    explicit Fixture(int rowsPerFile) {
        for (int f = 0; f < kFiles; ++f)
            if (!folder.addFile(QStringLiteral("配置%1").arg(f), rowsPerFile, bench::callRow))
                return;
        script =
            folder.shellScript(QStringLiteral("SELECT FileName FROM Relation GROUP BY FileName;"));
        ready = !script.isEmpty();
    }
};

// The database of `rows` rows in all.
Fixture& fixture(int rows) {
    static Fixture small(2000 / kFiles);
    static Fixture big(100000 / kFiles);
    return rows > 2000 ? big : small;
}

struct Listing {
    double ms = -1;  // wall time of a run that listed every name
    double cpuMs = 0;
};

Listing listing(Fixture& fixture, const QString& program, const QStringList& arguments,
                const QString& stdinFile) {
    bench::ChildOptions options;
    options.environment = fixture.folder.environment();
    options.stdinFile = stdinFile;
    options.stdoutFile = fixture.folder.home.filePath(QStringLiteral("names.out"));
    const bench::ChildRun run = bench::runChild(program, arguments, options);
    const QString out = QString::fromUtf8(run.output);
    if (!run.ok || out.count(QStringLiteral("配置")) != kFiles) return {};
    return {run.wallMs(), run.cpuMs};
}

Listing cli(Fixture& fixture) {
    return listing(fixture, QStringLiteral(ZARVO_CLI),
                   {QStringLiteral("--home"), fixture.folder.folder(), QStringLiteral("files")},
                   {});
}

Listing shell(Fixture& fixture) {
    return listing(fixture, QStringLiteral("sqlcipher"), {fixture.folder.database()},
                   fixture.script);
}

void CliFiles(benchmark::State& state) {
    Fixture& f = fixture(int(state.range(0)));
    if (!f.ready) return state.SkipWithError("fixture");
    double ratio = 0, cpuRatio = 0;
    Listing byShell, byCli;
    for (auto _ : state) {
        byShell = shell(f);
        byCli = cli(f);
        if (byShell.ms <= 0 || byCli.ms <= 0) return state.SkipWithError("a listing failed");
        ratio = byCli.ms / byShell.ms;
        cpuRatio = byCli.cpuMs / byShell.cpuMs;
        state.SetIterationTime(byCli.ms / 1000);
    }
    state.counters["sqlcipher_ms"] = byShell.ms;
    state.counters["ratio"] = ratio;
    state.counters["cpu_ratio"] = cpuRatio;
}

BENCHMARK(CliFiles)->Arg(2000)->Arg(100000)->Iterations(1)->Repetitions(15)->UseManualTime()->Unit(
    benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (int rows : {2000, 100000}) {
        if (fixture(rows).ready) {  // libraries and the database read from disk once
            shell(fixture(rows));
            cli(fixture(rows));
        }
    }
    bench::MedianRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* rows : {"2000", "100000"}) {
        double ratio = 0;
        if (reporter.counter(std::string("CliFiles/") + rows, "ratio", &ratio))
            std::printf(
                "zarvo-cli files (%s rows), ratio to the sqlcipher shell listing the names: "
                "%.3f (goal <= 1.3)\n",
                rows, ratio);
        else
            std::printf(
                "zarvo-cli files (%s rows), ratio to the sqlcipher shell listing the names: not "
                "measured\n",
                rows);
    }
    benchmark::Shutdown();
    return 0;
}
