// Joining nine 5 MB slot files into one voice file, against its floor: a careful copy of the
// same bytes, i.e. what cat costs with its real block size (128 KiB in GNU coreutils 9) into a
// temporary file, plus fdatasync and rename into place, as the join does. A plain cat-like copy
// (no sync, no rename) is shown beside it. Medians of the repetitions; the ratio to the
// careful copy is printed with its goal. The repetitions of the join and of both copies run
// interleaved, in a random order (bench::Arguments).

#include "MedianRatios.h"
#include "model/VoiceFileBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int kSlots = 9;
constexpr int kSlotBytes = 5 * 1000 * 1000;

struct Fixture {
    QTemporaryDir dir;
    QStringList slotPaths;
    Fixture() {
        QByteArray bytes(kSlotBytes, Qt::Uninitialized);
        for (int s = 0; s < kSlots; ++s) {
            for (int i = 0; i < kSlotBytes; ++i) bytes[i] = char((i * 31 + s) & 0xff);
            const QString p = dir.filePath(QStringLiteral("slot%1.mp3").arg(s));
            QFile f(p);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) std::abort();
            slotPaths << p;
        }
    }
    static Fixture& get() {
        static Fixture f;
        return f;
    }
};

// cat's block size in GNU coreutils 9 (its IO_BUFSIZE), whatever st_blksize says.
constexpr size_t kCatBlock = 128 * 1024;

// cat-like: each slot from byte 255 on, in 128 KiB blocks, appended to a truncated file; with
// `careful`, into a temporary file that is fdatasync'ed and renamed over the output.
bool plainCopy(const QStringList& inputs, const QString& output, bool careful) {
    const QByteArray out = QFile::encodeName(output);
    const QByteArray temp = careful ? out + ".tmp" : out;
    const int ofd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (ofd < 0) return false;
    std::vector<char> buf(kCatBlock);
    bool ok = true;
    for (const QString& in : inputs) {
        const int ifd = ::open(QFile::encodeName(in).constData(), O_RDONLY);
        if (ifd < 0 || ::lseek(ifd, zarvo::kVoiceSkipBytes, SEEK_SET) < 0) {
            ok = false;
            if (ifd >= 0) ::close(ifd);
            continue;
        }
        for (;;) {
            const ssize_t n = ::read(ifd, buf.data(), buf.size());
            if (n <= 0) break;
            if (::write(ofd, buf.data(), size_t(n)) != n) ok = false;
        }
        ::close(ifd);
    }
    if (careful && ::fdatasync(ofd) != 0) ok = false;
    if (::close(ofd) != 0) ok = false;
    if (careful && ::rename(temp.constData(), out.constData()) != 0) ok = false;
    return ok;
}

void BM_BuildVoiceFile(benchmark::State& state) {
    Fixture& fx = Fixture::get();
    const QString out = fx.dir.filePath(QStringLiteral("joined.mp3"));
    for (auto _ : state) {
        const zarvo::VoiceBuildResult r = zarvo::BuildVoiceFile(out, fx.slotPaths);
        for (const zarvo::Notice& n : r.notices)
            std::fprintf(stderr, "unexpected message: %s\n", qPrintable(n.text));
        if (!r.ok) state.SkipWithError("build failed");
    }
    state.SetBytesProcessed(state.iterations() * kSlots * (kSlotBytes - 255));
}
BENCHMARK(BM_BuildVoiceFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_PlainBlockCopy(benchmark::State& state) {
    Fixture& fx = Fixture::get();
    const QString out = fx.dir.filePath(QStringLiteral("copied.mp3"));
    for (auto _ : state) {
        if (!plainCopy(fx.slotPaths, out, false)) state.SkipWithError("copy failed");
    }
    state.SetBytesProcessed(state.iterations() * kSlots * (kSlotBytes - 255));
}
BENCHMARK(BM_PlainBlockCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_CarefulCopyFloor(benchmark::State& state) {
    Fixture& fx = Fixture::get();
    const QString out = fx.dir.filePath(QStringLiteral("synced.mp3"));
    for (auto _ : state) {
        if (!plainCopy(fx.slotPaths, out, true)) state.SkipWithError("copy failed");
    }
    state.SetBytesProcessed(state.iterations() * kSlots * (kSlotBytes - 255));
}
BENCHMARK(BM_CarefulCopyFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    zarvo::bench::Arguments args(argc, argv);
    benchmark::Initialize(&args.argc, args.argv());
    zarvo::bench::MedianRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("voice join ratio to plain cat-like copy (128 KiB, no sync)",
                        "BM_BuildVoiceFile", "BM_PlainBlockCopy", 1.2);
    reporter.printRatio("voice join ratio to careful copy (cat 128 KiB + fdatasync + rename)",
                        "BM_BuildVoiceFile", "BM_CarefulCopyFloor", 1.2);
    benchmark::Shutdown();
    return 0;
}
