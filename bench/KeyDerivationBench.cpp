// Opening the encrypted database with its password: in this process (SqlCipherDatabase::open,
// where libsqlcipher derives the key and reads the first page) against the sqlcipher shell
// doing the same for the same file and password. The shell's figure is its run with the key and a
// first read, less its run that opens nothing, so its process start is not counted. The
// repetitions of the three run interleaved, in a random order (bench::Arguments).

#include "BuildConfig.h"
#include "MedianRatios.h"
#include "store/RelationStore.h"
#include "store/SqlCipherDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zarvo;

namespace {

struct Fixture {
    QTemporaryDir dir;
    QString path;
    bool ready = false;
    Fixture() {
        path = QDir(dir.path()).filePath(QStringLiteral("MMZarvo.db"));
        RelationStore store;
        ready = store.open(path, QByteArray(build::kDatabasePassword));
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void InProcess(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) return state.SkipWithError("database");
    for (auto _ : state) {
        SqlCipherDatabase db;
        if (!db.open(f.path, QByteArray(build::kDatabasePassword))) state.SkipWithError("open");
    }
}

bool runShell(const QString& database, const QByteArray& script) {
    QProcess shell;
    QStringList args;
    if (!database.isEmpty()) args << database;
    shell.start(QStringLiteral("sqlcipher"), args);
    if (!shell.waitForStarted()) return false;
    shell.write(script);
    shell.closeWriteChannel();
    return shell.waitForFinished() && shell.exitCode() == 0 &&
           !shell.readAllStandardOutput().isEmpty();
}

QByteArray keyScript() {
    QByteArray key(build::kDatabasePassword);
    key.replace('\'', "''");
    return "PRAGMA key = '" + key + "';\nSELECT count(*) FROM sqlite_master;\n";
}

void ShellWithKey(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) return state.SkipWithError("database");
    const QByteArray script = keyScript();
    for (auto _ : state) {
        if (!runShell(f.path, script)) state.SkipWithError("sqlcipher shell");
    }
}

void ShellAlone(benchmark::State& state) {
    for (auto _ : state) {
        if (!runShell(QString(), "SELECT 1;\n")) state.SkipWithError("sqlcipher shell");
    }
}

BENCHMARK(InProcess)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);
BENCHMARK(ShellWithKey)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);
BENCHMARK(ShellAlone)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::Arguments args(argc, argv);
    benchmark::Initialize(&args.argc, args.argv());
    if (benchmark::ReportUnrecognizedArguments(args.argc, args.argv())) return 1;
    bench::MedianRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::MedianRatios::Times in, withKey, alone;
    if (reporter.find("InProcess", &in) && reporter.find("ShellWithKey", &withKey) &&
        reporter.find("ShellAlone", &alone) && withKey.real > alone.real) {
        const double shell = withKey.real - alone.real;
        std::printf("open with the password: in process %.2f ms, sqlcipher shell %.2f ms\n",
                    in.real, shell);
        std::printf("open with the password ratio to sqlcipher shell: %.3f (goal <= 1.1)\n",
                    in.real / shell);
    } else {
        std::printf("open with the password ratio to sqlcipher shell: not measured\n");
    }
    benchmark::Shutdown();
    return 0;
}
