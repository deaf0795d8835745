// The table download of 1 000 rows to the simulated host on the real clock, against the pacing
// the host requires (F frames x 10 ms). The ratio shows what the program's own work between
// frames costs on top of the pauses.

#include "BenchPorts.h"
#include "common/Clock.h"
#include "operations/TableDownload.h"
#include "protocol/TableImage.h"
#include "simhost/EmulatedHost.h"
#include "operations/TableLoader.h"
#include "operations/Workspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace zarvo;

namespace {

constexpr int kRows = 1000;

// Everything before the loop is setup and stays out of the measured time. The workspace is
// declared after the temporary directory, so it is destroyed before its folder is deleted.
void BM_Download1000Rows(benchmark::State& state) {
    QTemporaryDir dir;
    bench::BenchWorkspace<RealClock> bench(dir.path() + '/');
    Workspace& ws = bench.ws;
    if (!ws.OpenStore()) {
        state.SkipWithError("store");
        return;
    }
    // Opened ahead of the inserts, which take their fileName from ws.currentName().
    ws.file.open(QStringLiteral("bench"), CurrentFile::Lock::None);
    ws.store.beginTransaction();
    for (int i = 0; i < kRows; ++i) {
        RelationRow r;
        // Five keys per caller, so no code and key pair repeats: row 999 gets caller 199, written
        // "000C7", and key 5.
        r.code = QStringLiteral("%1").arg(i / 5, 5, 16, QLatin1Char('0')).toUpper();
        r.key = QString::number(i % 5 + 1);
        r.type = QStringLiteral("呼叫");
        r.name = QStringLiteral("%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
        r.display = QStringLiteral("静止");
        // With 1000 rows i / 1000 stays 0, so every row is in VAVOR_00, with files 000.mp3 to
        // 999.mp3.
        r.folder = QStringLiteral("VAVOR_%1").arg(i / 1000, 2, 10, QLatin1Char('0'));
        r.mp3Name = QStringLiteral("%1.mp3").arg(i % 1000, 3, 10, QLatin1Char('0'));
        r.fileName = ws.currentName();
        ws.store.InsertRow(r);
    }
    ws.store.commit();
    LoadTable(ws);

    const int frames = TableImage::frameCountForRows(kRows);
    double ratio = 0;
    for (auto _ : state) {
        // The prompter keeps each text it is shown, so the list is emptied between downloads.
        bench.prompter.texts.clear();
        QElapsedTimer timer;
        timer.start();
        const bool ok = DownloadTable(ws);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (!ok) state.SkipWithError("the host did not acknowledge");
        // Measured time over 10 ms per frame: 200 frames taking 2100 ms would give 1.05. Each pass
        // overwrites it, so the last download is the one reported.
        ratio = ms / (frames * 10.0);
    }
    state.counters["frames"] = frames;
    state.counters["ratio_to_pacing"] = ratio;
    std::printf("download of %d rows: %d frames, ratio to %d x 10 ms pacing = %.3f (aim <= 1.05)\n",
                kRows, frames, frames, ratio);
}
// The fixed count keeps the library from searching for one, which would call the function, setup
// included, several times.
BENCHMARK(BM_Download1000Rows)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
