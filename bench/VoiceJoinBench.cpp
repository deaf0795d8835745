// Joining nine 5 MB slot files into one voice file, against a plain block copy of the same
// bytes (what cat does: read and write in st_blksize blocks, no temporary file, no sync).
// The ratio of the two is printed at the end; the join should stay within 1.2 of the copy.
// A third run adds fsync to the plain copy, since the join syncs before it renames its
// temporary file into place.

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

class SilentPrompter : public zarvo::Prompter {
public:
    zarvo::MsgResult show(const QString& text, const QString&, zarvo::MsgIcon,
                          zarvo::MsgButtons) override {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
        return zarvo::MsgResult::Ok;
    }
};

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

// cat-like: each slot from byte 255 on, in st_blksize blocks, appended to a truncated file.
bool plainCopy(const QStringList& inputs, const QString& output, bool sync) {
    const QByteArray out = QFile::encodeName(output);
    const int ofd = ::open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (ofd < 0) return false;
    struct stat st {};
    ::fstat(ofd, &st);
    std::vector<char> buf(st.st_blksize > 0 ? st.st_blksize : 4096);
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
    if (sync && ::fsync(ofd) != 0) ok = false;
    return ::close(ofd) == 0 && ok;
}

void BM_BuildVoiceFile(benchmark::State& state) {
    Fixture& fx = Fixture::get();
    SilentPrompter prompter;
    const QString out = fx.dir.filePath(QStringLiteral("joined.mp3"));
    for (auto _ : state) {
        const zarvo::VoiceBuildResult r = zarvo::BuildVoiceFile(out, fx.slotPaths, prompter);
        if (!r.ok) state.SkipWithError("build failed");
    }
    state.SetBytesProcessed(state.iterations() * kSlots * (kSlotBytes - 255));
}
BENCHMARK(BM_BuildVoiceFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainBlockCopy(benchmark::State& state) {
    Fixture& fx = Fixture::get();
    const QString out = fx.dir.filePath(QStringLiteral("copied.mp3"));
    for (auto _ : state) {
        if (!plainCopy(fx.slotPaths, out, false)) state.SkipWithError("copy failed");
    }
    state.SetBytesProcessed(state.iterations() * kSlots * (kSlotBytes - 255));
}
BENCHMARK(BM_PlainBlockCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainBlockCopyWithFsync(benchmark::State& state) {
    Fixture& fx = Fixture::get();
    const QString out = fx.dir.filePath(QStringLiteral("synced.mp3"));
    for (auto _ : state) {
        if (!plainCopy(fx.slotPaths, out, true)) state.SkipWithError("copy failed");
    }
    state.SetBytesProcessed(state.iterations() * kSlots * (kSlotBytes - 255));
}
BENCHMARK(BM_PlainBlockCopyWithFsync)->Unit(benchmark::kMillisecond)->UseRealTime();

// Remembers the mean real time of each benchmark for the ratio line: the "mean" aggregate
// when repetitions ran, else the average of the plain runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& r : reports) {
            if (r.error_occurred) continue;
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean") {
                means[name] = r.GetAdjustedRealTime();
            } else if (r.run_type == Run::RT_Iteration) {
                sums[name].first += r.GetAdjustedRealTime();
                sums[name].second += 1;
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }
    std::map<std::string, double> times() const {
        std::map<std::string, double> out;
        for (const auto& [name, s] : sums) out[name] = s.first / s.second;
        for (const auto& [name, m] : means) out[name] = m;
        return out;
    }

private:
    std::map<std::string, double> means;
    std::map<std::string, std::pair<double, int>> sums;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto t = reporter.times();
    if (t.count("BM_BuildVoiceFile") && t.count("BM_PlainBlockCopy")) {
        std::printf("join / plain block copy: %.2f\n",
                    t.at("BM_BuildVoiceFile") / t.at("BM_PlainBlockCopy"));
    }
    if (t.count("BM_BuildVoiceFile") && t.count("BM_PlainBlockCopyWithFsync")) {
        std::printf("join / plain block copy with fsync: %.2f\n",
                    t.at("BM_BuildVoiceFile") / t.at("BM_PlainBlockCopyWithFsync"));
    }
    benchmark::Shutdown();
    return 0;
}
