// Loading 10 000 rows of one configuration file: the bare cost of reading them through the
// connection (the floor), against LoadTable (rows, editors' name lists, markers, voice path
// checks) into the grid model, on a file whose voice files are present and on one whose
// 90 000 voice paths are all missing. Floor and load alternate within each iteration; the
// medians of the repetitions' ratios are printed, in wall time and in CPU time, with the
// memory the loaded rows take.

#include "BenchPorts.h"
#include "BuildConfig.h"
#include "MedianRatios.h"
#include "common/Clock.h"
#include "model/CorrespondenceTable.h"
#include "operations/TableLoader.h"
#include "operations/Workspace.h"
#include "simhost/EmulatedHost.h"
#include "store/RelationStore.h"
#include "store/Statement.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>

#include <unistd.h>

using namespace zarvo;

namespace {

constexpr int kRows = 10000;
constexpr int kKeysPerCaller = 5;
const QString kFile = QStringLiteral("基准");
const QString kMissingFile = QStringLiteral("缺失");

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
            // The same row with nine voice paths of its own that do not exist.
            RelationRow gone = r;
            gone.fileName = kMissingFile;
            gone.noticeVoice = QDir(home.path()).filePath(QStringLiteral("无/提示%1.mp3").arg(i));
            for (int v = 0; v < 8; ++v)
                gone.voices[v] =
                    QDir(home.path()).filePath(QStringLiteral("无/%1_%2.mp3").arg(i).arg(v));
            if (!store.InsertRow(gone)) return;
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

// The plain SELECT of one file's 22 columns, as the floor of a load.
int plainSelect(Statement& select, const QString& file) {
    select.bind(1, file);
    int rows = 0;
    while (select.step() == Statement::Step::Row) {
        for (int c = 0; c < 22; ++c) {
            QString text = select.columnText(c);
            benchmark::DoNotOptimize(text);
        }
        ++rows;
    }
    select.reset();
    return rows;
}

double cpuMs() {
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

// Floor and LoadTable in turn on the same file, each iteration; counters carry the ratios.
void loadAgainstFloor(benchmark::State& state, const QString& file, int missing) {
    Fixture& f = fixture();
    if (!f.ready) return state.SkipWithError("no database");
    Statement select;
    if (!select.prepare(
            f.store.database(),
            QStringLiteral("SELECT Code, \"Key\", Type, Name, Display, Folder, Mp3Name, "
                           "Cancel1, Cancel2, Cancel3, Cancel4, Cancel5, NoticeVoice, "
                           "Voice1, Voice2, Voice3, Voice4, Voice5, Voice6, Voice7, "
                           "Voice8, FileName FROM Relation WHERE FileName = ?1 "
                           "ORDER BY id, Code, FileName, \"Key\""))) {
        return state.SkipWithError("cannot prepare");
    }
    bench::BenchWorkspace<VirtualClock> bench(f.home.path() + '/');
    Workspace& ws = bench.ws;
    if (!ws.OpenStore()) return state.SkipWithError("store");
    ws.file.open(file, CurrentFile::Lock::None);
    double floorWall = 0, floorCpu = 0, loadWall = 0, loadCpu = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        double cpu = cpuMs();
        if (plainSelect(select, file) != kRows) state.SkipWithError("wrong row count");
        floorWall += double(timer.nsecsElapsed()) / 1e6;
        floorCpu += cpuMs() - cpu;
        timer.restart();
        cpu = cpuMs();
        ws.missing.startOpen();
        LoadTable(ws);
        const double wall = double(timer.nsecsElapsed()) / 1e6;
        loadWall += wall;
        loadCpu += cpuMs() - cpu;
        state.SetIterationTime(wall / 1000);
        if (ws.table.rows() != kRows || ws.missing.count() != missing)
            state.SkipWithError("wrong rows or missing voices");
    }
    state.counters["wall_ratio"] = floorWall > 0 ? loadWall / floorWall : 0;
    state.counters["cpu_ratio"] = floorCpu > 0 ? loadCpu / floorCpu : 0;
}

void LoadPresentVsFloor(benchmark::State& s) {
    loadAgainstFloor(s, kFile, 0);
}
void LoadMissingVsFloor(benchmark::State& s) {
    loadAgainstFloor(s, kMissingFile, 9 * kRows);
}
BENCHMARK(LoadPresentVsFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);
BENCHMARK(LoadMissingVsFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::MedianRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"LoadPresentVsFloor", "LoadMissingVsFloor"}) {
        double wall = 0, cpu = 0;
        if (reporter.counter(name, "wall_ratio", &wall) &&
            reporter.counter(name, "cpu_ratio", &cpu))
            std::printf("%s: load / plain SELECT = %.2f (wall time), %.2f (CPU time)\n", name, wall,
                        cpu);
    }
    benchmark::Shutdown();
    return 0;
}
