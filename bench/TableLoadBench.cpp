// Loading 10 000 rows of one configuration file: the bare cost of reading them through the
// connection, against reading them into RelationRows, building the editors' name lists and
// handing the rows to the grid model in one batch. Prints the ratio of the two at the end.

#include "BuildConfig.h"
#include "store/RelationStore.h"
#include "store/Statement.h"
#include "table/CorrespondenceModel.h"

#include <QCoreApplication>
#include <QDir>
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
            r.noticeVoice = QStringLiteral("/home/user/音乐/提示音/ding.mp3");
            for (int v = 0; v < 8; ++v)
                r.voices[v] = QStringLiteral("/home/user/音乐/语音/%1-%2.mp3").arg(i).arg(v + 1);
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

void LoadIntoModel(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("no database");
        return;
    }
    CorrespondenceModel model;
    for (auto _ : state) {
        const std::vector<RelationRow> rows = f.store.SelectFileRows(kFile);

        QStringList names;
        for (const auto& r : rows) {
            if (!r.name.isEmpty()) names << r.name;
        }
        const QStringList cancelItems = names + QStringList{QString()};
        const QStringList displayItems =
            names + QStringList{rows.empty() ? QString() : rows.back().name};
        model.setEditorItems(displayItems, cancelItems);

        std::vector<CorrespondenceModel::RowCells> cells;
        std::vector<int> markers;
        cells.reserve(rows.size());
        markers.reserve(rows.size());
        int g = 1;
        QString previous;
        for (size_t i = 0; i < rows.size(); ++i) {
            const RelationRow& r = rows[i];
            if (r.code != previous) {
                g = 1 - g;
                previous = r.code;
            }
            cells.push_back({QString::number(i + 1), r.code, r.key, r.type, r.name, r.display,
                             r.folder, r.mp3Name, r.cancels[0], r.cancels[1], r.cancels[2],
                             r.cancels[3], r.cancels[4]});
            markers.push_back(g);
        }
        model.setRows(std::move(cells), std::move(markers));
        if (model.rows() != kRows) state.SkipWithError("wrong row count");
    }
    state.counters["rows"] = kRows;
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
