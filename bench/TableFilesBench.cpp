// zarvo-cli's table files at 100 000 rows and its site sheet at 2 000 and 20 000 callers, each
// run as a process of its own under GNU time, whose peak resident memory is then the
// program's own (a process started by this program would carry this program's peak with it).
//  - Each CSV command's peak against 2 x the file's size plus the idle program's peak (zarvo-cli
//    files on the same folder); each JSON command's against 3 x the file's size plus the same.
//  - The sheet of 20 000 callers against 11 x the sheet of 2 000, in CPU time.
// The benchmarks run their repetitions in turn: export, import and idle interleaved.

#include "BenchFixture.h"
#include "ChildProcess.h"
#include "MedianRatios.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace zarvo {
namespace {

constexpr int kRows = 100000;      // 20 000 callers of five keys
constexpr int kSmallRows = 10000;  // 2 000 callers
const QString kBig = QStringLiteral("big");
const QString kSmall = QStringLiteral("small");

RelationRow rowWithVoices(int i) {
    RelationRow r = bench::callRow(i);
    r.noticeVoice = QStringLiteral("/home/user/voices/notice.mp3");
    r.voices[0] = QStringLiteral("/home/user/voices/%1.mp3").arg(i % 1000);
    return r;
}

struct Fixture {
    bench::ProgramFolderFixture folder;
    bool ready = false;
    Fixture() {
        ready = folder.home.isValid() && folder.addFile(kBig, kRows, rowWithVoices) &&
                folder.addFile(kSmall, kSmallRows, rowWithVoices);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

struct Measured {
    bool ok = false;
    double peakKiB = 0;
    double cpuMs = 0;
};

// zarvo-cli with args, under GNU time.
Measured cli(const QStringList& args) {
    const QString report = fixture().folder.home.filePath(QStringLiteral("time.out"));
    bench::ChildOptions options;
    options.environment = fixture().folder.environment();
    const bench::ChildRun run =
        bench::runChild(QStringLiteral("/usr/bin/time"),
                        QStringList{QStringLiteral("-f"), QStringLiteral("%M %U %S"),
                                    QStringLiteral("-o"), report, QStringLiteral(ZARVO_CLI),
                                    QStringLiteral("--home"), fixture().folder.folder()} +
                            args,
                        options);
    QFile f(report);
    Measured m;
    if (!run.ok || !f.open(QIODevice::ReadOnly)) return m;
    const QList<QByteArray> words = f.readAll().simplified().split(' ');
    if (words.size() < 3) return m;
    m.peakKiB = words[0].toDouble();
    m.cpuMs = (words[1].toDouble() + words[2].toDouble()) * 1000;
    m.ok = m.peakKiB > 0;
    return m;
}

QString path(const QString& name) {
    return fixture().folder.home.filePath(name);
}

// One table file's export and import, each against its memory floor.
void TableFile(benchmark::State& state, const QString& extension, double factor) {
    if (!fixture().ready) return state.SkipWithError("fixture");
    const QString file = path(QStringLiteral("table.") + extension);
    double exportRatio = 0, importRatio = 0, sizeMiB = 0, idleMiB = 0;
    int n = 0;
    for (auto _ : state) {
        QFile::remove(file);
        const Measured idle = cli({QStringLiteral("files")});
        const Measured out = cli({QStringLiteral("export"), kBig, file});
        const Measured in =
            cli({QStringLiteral("import"), file, QStringLiteral("copy%1").arg(++n)});
        cli({QStringLiteral("remove"), QStringLiteral("copy%1").arg(n), QStringLiteral("--yes")});
        if (!idle.ok || !out.ok || !in.ok) return state.SkipWithError("a command failed");
        const double size = double(QFileInfo(file).size()) / 1024;
        exportRatio = out.peakKiB / (factor * size + idle.peakKiB);
        importRatio = in.peakKiB / (factor * size + idle.peakKiB);
        sizeMiB = size / 1024;
        idleMiB = idle.peakKiB / 1024;
        state.SetIterationTime(out.cpuMs / 1000);
    }
    state.counters["file_MiB"] = sizeMiB;
    state.counters["idle_MiB"] = idleMiB;
    state.counters["export_ratio"] = exportRatio;
    state.counters["import_ratio"] = importRatio;
}

void CsvFile(benchmark::State& state) {
    TableFile(state, QStringLiteral("csv"), 2);
}
void JsonFile(benchmark::State& state) {
    TableFile(state, QStringLiteral("json"), 3);
}

void AllFiles(benchmark::State& state) {
    if (!fixture().ready) return state.SkipWithError("fixture");
    const QString file = path(QStringLiteral("all.json"));
    double exportRatio = 0, importRatio = 0;
    for (auto _ : state) {
        QFile::remove(file);
        const Measured idle = cli({QStringLiteral("files")});
        const Measured out = cli({QStringLiteral("export-all"), file});
        // The restore gives each file the first free name, "big(2)" and "small(2)": removed
        // again, so that each repetition restores onto the same two files.
        const Measured in = cli({QStringLiteral("import-all"), file});
        for (const QString& name : {kBig, kSmall})
            cli({QStringLiteral("remove"), name + QStringLiteral("(2)"), QStringLiteral("--yes")});
        if (!idle.ok || !out.ok || !in.ok) return state.SkipWithError("a command failed");
        const double floorKiB = 3 * double(QFileInfo(file).size()) / 1024 + idle.peakKiB;
        exportRatio = out.peakKiB / floorKiB;
        importRatio = in.peakKiB / floorKiB;
        state.SetIterationTime(out.cpuMs / 1000);
    }
    state.counters["export_ratio"] = exportRatio;
    state.counters["import_ratio"] = importRatio;
}

void SiteSheet(benchmark::State& state) {
    if (!fixture().ready) return state.SkipWithError("fixture");
    double ratio = 0;
    for (auto _ : state) {
        const Measured small = cli({QStringLiteral("sheet"), kSmall, path("small.pdf")});
        const Measured big = cli({QStringLiteral("sheet"), kBig, path("big.pdf")});
        if (!small.ok || !big.ok) return state.SkipWithError("a sheet failed");
        ratio = big.cpuMs / small.cpuMs;
        state.SetIterationTime(big.cpuMs / 1000);
    }
    state.counters["cpu_ratio"] = ratio;
}

BENCHMARK(CsvFile)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(JsonFile)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(AllFiles)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SiteSheet)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void print(const bench::MedianRatios& reporter, const char* name, const char* counter,
           const char* what, const char* goal) {
    double v = 0;
    if (reporter.counter(name, counter, &v))
        std::printf("%s: %.3f (goal %s)\n", what, v, goal);
    else
        std::printf("%s: not measured\n", what);
}

}  // namespace
}  // namespace zarvo

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    zarvo::bench::MedianRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    using zarvo::print;
    print(reporter, "CsvFile", "export_ratio",
          "CSV export of 100000 rows, peak memory to 2 x file + idle", "<= 1");
    print(reporter, "CsvFile", "import_ratio",
          "CSV import of 100000 rows, peak memory to 2 x file + idle", "<= 1");
    print(reporter, "JsonFile", "export_ratio",
          "JSON export of 100000 rows, peak memory to 3 x file + idle", "<= 1");
    print(reporter, "JsonFile", "import_ratio",
          "JSON import of 100000 rows, peak memory to 3 x file + idle", "<= 1");
    print(reporter, "AllFiles", "export_ratio",
          "export-all of 110000 rows, peak memory to 3 x file + idle", "<= 1");
    print(reporter, "AllFiles", "import_ratio",
          "import-all of 110000 rows, peak memory to 3 x file + idle", "<= 1");
    print(reporter, "SiteSheet", "cpu_ratio", "site sheet of 20000 callers, CPU to 2000 callers",
          "<= 11");
    benchmark::Shutdown();
    return 0;
}
