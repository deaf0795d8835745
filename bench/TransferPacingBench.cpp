// The long transfers on the real clock against the host's pacing: a download of 1 000 rows
// and an upgrade of 256 KiB to the simulated host, each against a floor loop that paces the
// same number of frames with the same primitive (FramePacer, 10 ms) and does nothing else.
// The floor runs at the same time as the transfer, on a thread of its own, so both see the
// same machine load (the machine is shared); the ratio printed is the median of the
// repetitions' ratios. The floor is the program's own pacer, so it cannot show a cost below
// the 10 ms step: beside it the ratio to F x 10 ms (F frames), the host's own floor, is
// printed. The "window" cases run as the window runs them: the main window shown
// (QT_QPA_PLATFORM=offscreen needs no display) and the transfer a job on the worker thread,
// while the window's thread runs its event loop; its progress bar, the transfer's figures and
// the test-area log take their share there. The automatic host backup is off (MapSettings).

#include "BenchPorts.h"
#include "MedianRatios.h"
#include "app/CZarvoDlg.h"
#include "app/ListLogSink.h"
#include "common/Clock.h"
#include "common/SettingsKeys.h"
#include "operations/FramePacer.h"
#include "operations/HostJobs.h"
#include "operations/HostMaintenance.h"
#include "operations/TableDownload.h"
#include "operations/TableLoader.h"
#include "operations/Workspace.h"
#include "protocol/ChunkFrame.h"
#include "protocol/TableImage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

using namespace zarvo;

namespace {

constexpr int kRows = 1000;
constexpr int kFirmwareBytes = 256 * 1024;
constexpr int kPauseMs = 10;

struct Setup {
    explicit Setup(bool withWindow)
        : ws({settings, prompter, log, clock, files, player, host}, home.path() + '/') {
        // The pacing is measured on the transfer alone, without the backup taken before it.
        settings.writeInt(keys::kZarvo, keys::kBackupHost, 0);
        if (withWindow) {
            CZarvoDlg::Attachments attachments;
            attachments.log = &log;
            window = std::make_unique<CZarvoDlg>(ws, attachments);
            window->show();
            QApplication::processEvents();
            ws.setJobRunner(&jobs);
        }
    }
    ~Setup() {
        jobs.shutDown();
        ws.setJobRunner(nullptr);
        window.reset();
    }
    QTemporaryDir home;
    RealClock clock;
    bench::MapSettings settings;
    bench::QuietPrompter prompter;
    ListLogSink log;
    bench::NoFiles files;
    bench::NoSound player;
    EmulatedHost host{clock};
    Workspace ws;
    std::unique_ptr<CZarvoDlg> window;
    ThreadHostJobRunner jobs;
};

// The transfer as the window runs it: a job on the worker thread, the window's event loop
// running until the job's end has reached it.
bool runAsWindowJob(Workspace& ws, const std::function<bool()>& transfer) {
    bool ok = false;
    bool ended = false;
    if (!ws.runHostJob([&] { ok = transfer(); }, [&] { ended = true; })) return false;
    while (!ended) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return ok;
}

// The floor: frames paced exactly as SendChunked paces them, with a last wait before the
// acknowledgement is read.
double floorLoopMs(Clock& clock, int frames) {
    QElapsedTimer timer;
    timer.start();
    FramePacer pacer(clock, kPauseMs);
    for (int i = 0; i < frames; ++i) {
        pacer.waitForTurn();
        pacer.frameSent();
    }
    pacer.waitForTurn();
    return double(timer.nsecsElapsed()) / 1e6;
}

bool storeRows(Workspace& ws) {
    if (!ws.OpenStore()) return false;
    ws.file.open(QStringLiteral("bench"), CurrentFile::Lock::None);
    ws.store.beginTransaction();
    for (int i = 0; i < kRows; ++i) {
        RelationRow r;
        r.code = QStringLiteral("%1").arg(i / 5, 5, 16, QLatin1Char('0')).toUpper();
        r.key = QString::number(i % 5 + 1);
        r.type = QStringLiteral("呼叫");
        r.name = QStringLiteral("%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
        r.display = QStringLiteral("静止");
        r.folder = QStringLiteral("VAVOR_%1").arg(i / 1000, 2, 10, QLatin1Char('0'));
        r.mp3Name = QStringLiteral("%1.mp3").arg(i % 1000, 3, 10, QLatin1Char('0'));
        r.fileName = ws.currentName();
        ws.store.InsertRow(r);
    }
    if (!ws.store.commit()) return false;
    LoadTable(ws);
    return true;
}

void runAgainstFloor(benchmark::State& state, bool upgrade, bool withWindow) {
    Setup setup(withWindow);
    Workspace& ws = setup.ws;
    QString firmware;
    int frames = 0;
    if (upgrade) {
        firmware = setup.home.filePath(QStringLiteral("fw.bin"));
        QFile f(firmware);
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(kFirmwareBytes, '\x5A')) < 0) {
            state.SkipWithError("firmware file");
            return;
        }
        frames = int(ChunkFrame::frameCount(kFirmwareBytes));
    } else {
        if (!storeRows(ws)) {
            state.SkipWithError("store");
            return;
        }
        frames = TableImage::frameCountForRows(kRows);
    }
    double ratio = 0;
    double hostRatio = 0;
    for (auto _ : state) {
        // The floor runs beside the transfer, started at the same moment on a thread of its
        // own: whatever else the machine does then slows both alike.
        double floorMs = 0;
        RealClock floorClock;
        std::thread floor(
            [&floorMs, &floorClock, frames] { floorMs = floorLoopMs(floorClock, frames); });
        QElapsedTimer timer;
        timer.start();
        const auto transfer = [&] { return upgrade ? Upgrade(ws, firmware) : DownloadTable(ws); };
        const bool ok = withWindow ? runAsWindowJob(ws, transfer) : transfer();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        floor.join();
        if (!ok) state.SkipWithError("the host did not acknowledge");
        ratio = ms / floorMs;
        hostRatio = ms / (frames * 10.0);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["frames"] = frames;
    state.counters["ratio"] = ratio;
    state.counters["host_ratio"] = hostRatio;
}

void Download(benchmark::State& s) {
    runAgainstFloor(s, false, false);
}
void DownloadWindow(benchmark::State& s) {
    runAgainstFloor(s, false, true);
}
void Upgrade256K(benchmark::State& s) {
    runAgainstFloor(s, true, false);
}
void Upgrade256KWindow(benchmark::State& s) {
    runAgainstFloor(s, true, true);
}

BENCHMARK(Download)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DownloadWindow)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Upgrade256K)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Upgrade256KWindow)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::MedianRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct {
        const char* label;
        const char* name;
    } lines[] = {{"download ratio to floor loop", "Download"},
                 {"download ratio to floor loop (window)", "DownloadWindow"},
                 {"upgrade ratio to floor loop", "Upgrade256K"},
                 {"upgrade ratio to floor loop (window)", "Upgrade256KWindow"}};
    for (const auto& line : lines) {
        double ratio = 0;
        double hostRatio = 0;
        if (reporter.counter(line.name, "ratio", &ratio) &&
            reporter.counter(line.name, "host_ratio", &hostRatio))
            std::printf("%s: %.4f (goal <= 1.005); to F x 10 ms: %.4f\n", line.label, ratio,
                        hostRatio);
        else
            std::printf("%s: not measured\n", line.label);
    }
    benchmark::Shutdown();
    return 0;
}
