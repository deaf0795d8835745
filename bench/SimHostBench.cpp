// The simulated host's work as the table grows: a backup upload, a diff and a download onto a
// host that already holds the table (which backs the host up first), each at 1 000 and at
// 10 000 rows. The workspace runs on the shared state file exactly as the window and zarvo-cli
// do (Startup with a state file), on virtual time, so the CPU time is the host's and the PC
// side's work alone, never the host's pacing. The goal: 10 times the rows cost at most 11
// times the CPU time, that is, no report costs more because the table is bigger.

#include "BenchFixture.h"
#include "MedianRatios.h"
#include "common/SettingsKeys.h"
#include "operations/BackupUpload.h"
#include "operations/HostComparison.h"
#include "operations/Startup.h"
#include "operations/TableDownload.h"
#include "operations/TableLoader.h"
#include "simhost/EmulatedHost.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zarvo;

namespace {

const QString kFile = QStringLiteral("大厅");

// A row the download's check takes: caller `i / 5` (five hex digits), key `i % 5 + 1`.
RelationRow hostRow(int i) {
    RelationRow r = bench::callRow(i);
    r.code = QStringLiteral("%1").arg(i / 5, 5, 16, QLatin1Char('0')).toUpper();
    r.name = QStringLiteral("%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
    return r;
}

// A program folder with one configuration of `rows` rows, and a workspace on the simulated
// host with its state file there, the configuration downloaded to it once.
struct HostWithTable {
    explicit HostWithTable(int rows) {
        if (!folder.addFile(kFile, rows, hostRow)) return;
        StartupOptions options;
        options.home = folder.folder();
        options.simulatedHost = true;
        options.simulatedStates = {folder.home.filePath(QStringLiteral("host.json"))};
        startup = std::make_unique<Startup>(options, QString(), Startup::SimulatedTime::Virtual);
        if (!startup->loadState(nullptr)) return;
        ws = std::make_unique<Workspace>(startup->ports({settings, prompter, log, files, player}),
                                         startup->programFolder());
        startup->follow(*ws);
        if (!ws->OpenStore()) return;
        ws->file.open(kFile, CurrentFile::Lock::None);
        LoadTable(*ws);
        ready = DownloadTable(*ws);
    }

    bench::ProgramFolderFixture folder;
    bench::MapSettings settings;
    bench::QuietPrompter prompter;
    bench::NullLog log;
    bench::NoFiles files;
    bench::NoSound player;
    std::unique_ptr<Startup> startup;
    std::unique_ptr<Workspace> ws;
    bool ready = false;
};

enum class Work { Upload, Diff, Download };

void run(benchmark::State& state, Work work, int rows) {
    HostWithTable host(rows);
    if (!host.ready) {
        const QByteArray why = host.prompter.texts.join(QLatin1Char(' ')).toUtf8();
        return state.SkipWithError(("the table could not be downloaded: " + why).constData());
    }
    Workspace& ws = *host.ws;
    int n = 0;
    for (auto _ : state) {
        bool ok = false;
        switch (work) {
            case Work::Upload:
                ok = UploadBackup(ws, QStringLiteral("备份%1").arg(++n));
                break;
            case Work::Diff: {
                const std::optional<TableDiff> diff = CompareWithHost(ws, kFile);
                ok = diff.has_value();
                benchmark::DoNotOptimize(diff);
                break;
            }
            case Work::Download:
                ok = DownloadTable(ws);
                break;
        }
        if (!ok) return state.SkipWithError("the host work failed");
    }
    state.counters["rows"] = rows;
}

void Upload(benchmark::State& s, int rows) {
    run(s, Work::Upload, rows);
}
void Diff(benchmark::State& s, int rows) {
    run(s, Work::Diff, rows);
}
void Download(benchmark::State& s, int rows) {
    run(s, Work::Download, rows);
}

#define ZARVO_SIM_BENCH(work)            \
    BENCHMARK_CAPTURE(work, 1k, 1000)    \
        ->Iterations(1)                  \
        ->Repetitions(3)                 \
        ->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(work, 10k, 10000)  \
        ->Iterations(1)                  \
        ->Repetitions(3)                 \
        ->Unit(benchmark::kMillisecond)

ZARVO_SIM_BENCH(Upload);
ZARVO_SIM_BENCH(Diff);
ZARVO_SIM_BENCH(Download);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::MedianRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct {
        const char* label;
        const char* name;
    } lines[] = {
        {"simulated host upload, CPU time of 10000 rows / 1000 rows", "Upload"},
        {"simulated host diff, CPU time of 10000 rows / 1000 rows", "Diff"},
        {"simulated host download onto a host holding the table, CPU time of 10000 rows / 1000 "
         "rows",
         "Download"},
    };
    for (const auto& line : lines) {
        bench::MedianRatios::Times big, small;
        if (reporter.find(std::string(line.name) + "/10k", &big) &&
            reporter.find(std::string(line.name) + "/1k", &small) && small.cpu > 0)
            std::printf("%s: %.3f (goal <= 11)\n", line.label, big.cpu / small.cpu);
        else
            std::printf("%s: not measured\n", line.label);
    }
    benchmark::Shutdown();
    return 0;
}
