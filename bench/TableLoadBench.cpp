// Loading 10 000 rows of one configuration file: the bare cost of reading them through the
// connection, against LoadTable (rows, editors' name lists, markers, voice path checks) into
// the grid model. Prints the ratio of the two and the memory the loaded rows take.

#include "BenchPorts.h"
#include "BuildConfig.h"
#include "common/Clock.h"
#include "simhost/EmulatedHost.h"
#include "operations/TableLoader.h"
#include "operations/Workspace.h"
#include "store/RelationStore.h"
#include "store/Statement.h"
#include "model/CorrespondenceTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include <unistd.h>

using namespace zarvo;

namespace {

constexpr int kRows = 10000;
constexpr int kKeysPerCaller = 5;
const QString kFile = QStringLiteral("基准");

struct Fixture {
    QTemporaryDir home;
    RelationStore store;
    bool ready = false;

    Fixture() {
        const QString path = QDir(home.path()).filePath(QStringLiteral("Database/MMZarvo.db"));
        QString error;
        if (!store.open(path, QByteArray(build::kDatabasePassword), &error)) {
            std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(error));
            return;
        }
        // A shared notice voice and 200 other existing source files, as on an installation
        // whose voices are composed from a set of recordings; LoadTable checks real paths.
        QStringList sources;
        for (int v = 0; v < 201; ++v) {
            sources << QDir(home.path()).filePath(QStringLiteral("语音%1.mp3").arg(v));
            QFile file(sources.last());
            if (!file.open(QIODevice::WriteOnly)) return;
        }
        if (!store.beginTransaction()) return;
        for (int i = 0; i < kRows; ++i) {
            RelationRow r;
            r.code =
                QStringLiteral("%1").arg(i / kKeysPerCaller, 5, 16, QLatin1Char('0')).toUpper();
            r.key = QString::number(i % kKeysPerCaller + 1);
            r.type = QStringLiteral("呼叫");
            r.name = QStringLiteral("%1").arg(i % 10000, 4, 10, QLatin1Char(' '));
            r.display = QStringLiteral("静止");
            r.folder = QStringLiteral("VAVOR_%1").arg(i / 1000, 2, 10, QLatin1Char('0'));
            r.mp3Name = QStringLiteral("%1.mp3").arg(i % 1000, 3, 10, QLatin1Char('0'));
            r.noticeVoice = sources[200];
            for (int v = 0; v < 8; ++v) r.voices[v] = sources[(i + 37 * v) % 200];
            r.fileName = kFile;
            if (!store.InsertRow(r)) return;
            // Another file's rows in between, as in a database holding several files.
            if (i % 10 == 0) {
                r.fileName = QStringLiteral("其他");
                store.InsertRow(r);
            }
        }
        ready = store.commit();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void PlainSelect(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("no database");
        return;
    }
    Statement select;
    if (!select.prepare(
            f.store.database(),
            QStringLiteral("SELECT Code, \"Key\", Type, Name, Display, Folder, Mp3Name, "
                           "Cancel1, Cancel2, Cancel3, Cancel4, Cancel5, NoticeVoice, "
                           "Voice1, Voice2, Voice3, Voice4, Voice5, Voice6, Voice7, "
                           "Voice8, FileName FROM Relation WHERE FileName = ?1 "
                           "ORDER BY id, Code, FileName, \"Key\""))) {
        state.SkipWithError("cannot prepare");
        return;
    }
    for (auto _ : state) {
        select.bind(1, kFile);
        int rows = 0;
        while (select.step() == Statement::Step::Row) {
            for (int c = 0; c < 22; ++c) {
                QString text = select.columnText(c);
                benchmark::DoNotOptimize(text);
            }
            ++rows;
        }
        select.reset();
        if (rows != kRows) state.SkipWithError("wrong row count");
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(PlainSelect)->Unit(benchmark::kMillisecond);

// The store's share of LoadIntoModel.
void SelectFileRows(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("no database");
        return;
    }
    for (auto _ : state) {
        const std::vector<RelationRow> rows = f.store.SelectFileRows(kFile);
        if (rows.size() != static_cast<size_t>(kRows)) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(SelectFileRows)->Unit(benchmark::kMillisecond);

long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// The whole LoadTable of the window's workspace: rows, name lists, markers, and the check of
// the nine voice paths of every row (all present here, as on a well-kept installation).
void LoadIntoModel(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("no database");
        return;
    }
    bench::BenchWorkspace<VirtualClock> bench(f.home.path() + '/');
    Workspace& ws = bench.ws;
    if (!ws.OpenStore()) {
        state.SkipWithError("store");
        return;
    }
    ws.file.open(kFile, CurrentFile::Lock::None);
    const long before = residentKiB();
    for (auto _ : state) {
        LoadTable(ws);
        if (ws.table.rows() != kRows || ws.missing.count() != 0) {
            state.SkipWithError("wrong rows or missing voices");
        }
    }
    const long after = residentKiB();
    state.counters["rows"] = kRows;
    state.counters["rss_growth_KiB"] = static_cast<double>(after - before);
    std::printf("resident memory grew by %ld KiB with %d rows loaded (process total %ld KiB)\n",
                after - before, kRows, after);
}
BENCHMARK(LoadIntoModel)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so the ratio can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so the output stays readable in logs.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }
    struct Times {
        double real, cpu;
    };
    std::map<std::string, Times> times;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto plain = reporter.times.find("PlainSelect");
    const auto load = reporter.times.find("LoadIntoModel");
    if (plain != reporter.times.end() && load != reporter.times.end() && plain->second.real > 0 &&
        plain->second.cpu > 0) {
        std::printf("LoadIntoModel / PlainSelect = %.2f (real time), %.2f (CPU time)\n",
                    load->second.real / plain->second.real, load->second.cpu / plain->second.cpu);
    }
    benchmark::Shutdown();
    return 0;
}
