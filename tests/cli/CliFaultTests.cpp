// The real zarvo-cli, killed with SIGKILL at many points of an upload, a download, an upgrade,
// a voice file build and a save of the export. After every kill the database passes SQLite's
// integrity check, a configuration file is there whole or not at all, a voice or export file
// is the old one or the complete new one, and the next run takes the file's lock over. A
// variant runs the same writes on a small, full file system (root only).
#include "BuildConfig.h"
#include "common/GbkText.h"
#include "common/KeyTypes.h"
#include "model/ZvcExport.h"
#include "protocol/TableImage.h"
#include "support/Files.h"
#include "support/Mp3Bytes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace zarvo::test {
namespace {

struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// When to kill: after the child printed `lines` lines, or once `ready` holds (checked every
// fraction of a millisecond), whichever is given.
struct KillPoint {
    QString what;
    int lines = 0;
    std::function<bool()> ready;
};

constexpr int kRows = 600;

QByteArray sha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// The host's table image of kRows call rows, as a state file of the simulated host keeps it.
QByteArray hostStateWithTable() {
    std::vector<RelationRow> rows;
    for (int i = 0; i < kRows; ++i) {
        RelationRow r;
        const QString feature = QStringLiteral("%1").arg(0x100001 + i * 16, 6, 16).toUpper();
        r.code = feature.left(5);
        r.key = feature.mid(5);
        r.type = kTypeCall;
        r.name = QStringLiteral("张三");
        r.display = kDisplaySteady;
        rows.push_back(r);
    }
    const TableImage::Built image = TableImage::build(SystemParameters{}, rows);
    EXPECT_TRUE(image.ok()) << image.error.toStdString();
    QJsonObject state;
    state.insert(QStringLiteral("tableImage"), QString::fromLatin1(image.bytes.toHex().toUpper()));
    return QJsonDocument(state).toJson();
}

class CliFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        home = dir.filePath(QStringLiteral("home"));
        hostState = dir.filePath(QStringLiteral("host.json"));
    }

    QStringList fullArgs(const QStringList& args) const {
        return QStringList{QStringLiteral("--home"), home,
                           QStringLiteral("--simulated-host=") + hostState, QStringLiteral("--log"),
                           QStringLiteral("--yes")} +
               args;
    }

    void prepare(QProcess& p, const QStringList& args) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.setProgram(QStringLiteral(ZARVO_CLI_PATH));
        p.setArguments(fullArgs(args));
    }

    CliRun cli(const QStringList& args) const {
        QProcess p;
        prepare(p, args);
        p.start();
        EXPECT_TRUE(p.waitForFinished(60000)) << args.join(' ').toStdString();
        CliRun r;
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // Starts the command and kills it at the point. True when the kill found it still running.
    bool killAt(const QStringList& args, const KillPoint& point) const {
        QProcess p;
        prepare(p, args);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start();
        EXPECT_TRUE(p.waitForStarted(10000));
        int lines = 0;
        QElapsedTimer limit;
        limit.start();
        while (p.state() == QProcess::Running && limit.elapsed() < 60000) {
            if (point.lines > 0) {
                p.waitForReadyRead(5);
                while (p.canReadLine()) {
                    p.readLine();
                    ++lines;
                }
                if (lines >= point.lines) break;
            } else {
                if (point.ready()) break;
                // Lets QProcess notice the child's end; returns at once.
                if (p.waitForFinished(0)) break;
                QThread::usleep(100);
            }
        }
        const bool running = p.state() == QProcess::Running;
        if (running) p.kill();  // SIGKILL
        p.waitForFinished(10000);
        return running && p.exitStatus() == QProcess::CrashExit;
    }

    // The database passes SQLite's integrity check (the sqlcipher shell, with the build's key).
    void expectDatabaseIntact(const QString& what) const {
        const QString db = home + QStringLiteral("/Database/MMZarvo.db");
        if (!QFile::exists(db)) return;  // killed before the store was created
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
        ASSERT_FALSE(shell.isEmpty()) << "the sqlcipher shell is missing (scripts/install-deps.sh)";
        QProcess p;
        p.start(shell, {db});
        p.write(QStringLiteral("PRAGMA key='%1';\nPRAGMA integrity_check;\n")
                    .arg(QLatin1String(build::kDatabasePassword))
                    .toUtf8());
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        EXPECT_TRUE(out.endsWith(QStringLiteral("ok")) && !out.contains(QStringLiteral("rror")))
            << what.toStdString() << ": " << out.toStdString()
            << p.readAllStandardError().toStdString();
    }

    // The rows of configuration file name as `show` prints them (header and missing-voice lines
    // aside); -1 when the file is not listed.
    int rowsOf(const QString& name) const {
        const CliRun files = cli({QStringLiteral("files")});
        if (!files.out.split(QLatin1Char('\n')).contains(name)) return -1;
        const CliRun show = cli({QStringLiteral("show"), name});
        int rows = 0;
        for (const QString& line : show.out.split(QLatin1Char('\n')))
            if (line.contains(QStringLiteral("\t呼叫\t"))) ++rows;
        return rows;
    }

    // How many kill points found the program still running, for the test log.
    static void report(int killedRunning, size_t points) {
        std::printf("[ kills    ] %d of %zu kill points found zarvo-cli running\n", killedRunning,
                    points);
    }

    static bool inUse(const CliRun& r) {
        return (r.out + r.err).contains(QStringLiteral("此文件正在被编辑"));
    }

    // A file under folder whose name starts with prefix reaches `bytes` bytes (the file
    // itself or the temporary one a save writes beside it).
    static std::function<bool()> fileReaches(const QString& folder, const QString& prefix,
                                             qint64 bytes) {
        return [=] {
            QDirIterator it(folder, {prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
            while (it.hasNext()) {
                it.next();
                if (it.fileInfo().size() >= bytes) return true;
            }
            return false;
        };
    }

    // Kill points after 1, 1 + step, ... printed lines, up to `total`.
    static std::vector<KillPoint> linePoints(int total, int count) {
        std::vector<KillPoint> points;
        for (int i = 0; i < count; ++i) {
            const int lines = 1 + i * (total - 1) / std::max(1, count - 1);
            points.push_back({QStringLiteral("after %1 lines").arg(lines), lines, {}});
        }
        return points;
    }

    // The host's table image as `sim show` prints it, without block 0 (the parameters and
    // the clock of the download).
    QStringList hostTable() const {
        QStringList blocks;
        const CliRun show = cli({QStringLiteral("sim"), QStringLiteral("show")});
        for (const QString& line : show.out.split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("  block")) &&
                !line.startsWith(QStringLiteral("  block   0:")))
                blocks << line;
        return blocks;
    }

    static int lineCount(const CliRun& r) { return int(r.out.count(QLatin1Char('\n'))); }

    // One learned caller in configuration file name.
    void learnOneCaller(const QString& name) const {
        ASSERT_EQ(
            cli({QStringLiteral("sim"), QStringLiteral("press"), QStringLiteral("0A3F71")}).status,
            0);
        const CliRun learn =
            cli({QStringLiteral("learn"), name, QStringLiteral("--keys"), QStringLiteral("1")});
        ASSERT_EQ(learn.status, 0) << learn.out.toStdString() << learn.err.toStdString();
    }

    // MP3 voice slot files of `bytes` bytes each (at least 255); the build drops each one's
    // first 255 bytes, which hold its frames.
    QStringList slotFiles(const QString& tag, qint64 bytes) const {
        QStringList paths;
        for (int i = 0; i < 9; ++i) {
            const QString path = dir.filePath(QStringLiteral("slotPaths/%1%2.mp3").arg(tag).arg(i));
            QByteArray data = zarvo::test::mp3WithTail(QByteArray(bytes - 255, char('a' + i)));
            data.replace(255, tag.size(), tag.toLatin1());
            writeAll(path, data);
            paths << path;
        }
        return paths;
    }

    static QStringList setArgs(const QString& name, const QStringList& slotPaths) {
        QStringList args = {QStringLiteral("set"),    name,      QStringLiteral("1"),
                            QStringLiteral("--type"), kTypeCall, QStringLiteral("--name"),
                            QStringLiteral("张三")};
        for (int i = 0; i < slotPaths.size(); ++i) {
            const QString label =
                i == 0 ? QStringLiteral("提示音") : QStringLiteral("语音%1").arg(i);
            args << QStringLiteral("--voice") << label + QLatin1Char('=') + slotPaths[i];
        }
        return args;
    }

    static QByteArray joined(const QStringList& slotPaths) {
        QByteArray out;
        for (const QString& s : slotPaths) out += readAll(s).mid(255);
        return out;
    }

    // The voice files below home's configuration folder name.
    QStringList voiceFiles(const QString& name) const {
        QStringList out;
        QDirIterator it(home + QLatin1Char('/') + name, {QStringLiteral("*.mp3")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) out << it.next();
        return out;
    }

    QTemporaryDir dir;
    QString home;
    QString hostState;
};

TEST_F(CliFaultTest, KilledUploadLeavesNoPartOfTheNewFile) {
    writeAll(hostState, hostStateWithTable());
    const CliRun whole = cli({QStringLiteral("upload"), QStringLiteral("whole")});
    ASSERT_EQ(whole.status, 0) << whole.out.toStdString() << whole.err.toStdString();
    ASSERT_EQ(rowsOf(QStringLiteral("whole")), kRows);

    int killedRunning = 0;
    const std::vector<KillPoint> points = linePoints(lineCount(whole) + 1, 8);
    for (size_t i = 0; i < points.size(); ++i) {
        const QString name = QStringLiteral("up%1").arg(i);
        const KillPoint& point = points[i];
        killedRunning += killAt({QStringLiteral("upload"), name}, point);
        expectDatabaseIntact(point.what);
        const int rows = rowsOf(name);
        EXPECT_TRUE(rows == -1 || rows == kRows) << point.what.toStdString() << ": " << rows;
        if (rows == -1) {
            // The next run takes the killed run's lock over and uploads the whole table.
            const CliRun again = cli({QStringLiteral("upload"), name});
            EXPECT_EQ(again.status, 0) << point.what.toStdString() << again.out.toStdString();
            EXPECT_FALSE(inUse(again)) << point.what.toStdString();
            EXPECT_EQ(rowsOf(name), kRows) << point.what.toStdString();
        }
    }
    report(killedRunning, points.size());
    EXPECT_GE(killedRunning, 4);
    expectDatabaseIntact(QStringLiteral("the end"));
}

TEST_F(CliFaultTest, KilledDownloadLeavesTheStoreAndTheHostStateReadable) {
    writeAll(hostState, hostStateWithTable());
    ASSERT_EQ(cli({QStringLiteral("upload"), QStringLiteral("big")}).status, 0);
    const CliRun whole = cli({QStringLiteral("download"), QStringLiteral("big")});
    ASSERT_EQ(whole.status, 0) << whole.out.toStdString() << whole.err.toStdString();
    const QStringList image = hostTable();
    ASSERT_EQ(image.size(), kRows);

    int killedRunning = 0;
    const std::vector<KillPoint> points = linePoints(lineCount(whole) + 1, 8);
    for (const KillPoint& point : points) {
        killedRunning += killAt({QStringLiteral("download"), QStringLiteral("big")}, point);
        expectDatabaseIntact(point.what);
        EXPECT_EQ(rowsOf(QStringLiteral("big")), kRows) << point.what.toStdString();
        // The host's state file is the old one or the new one, and loads.
        const CliRun show = cli({QStringLiteral("sim"), QStringLiteral("show")});
        EXPECT_EQ(show.status, 0) << point.what.toStdString() << show.err.toStdString();
        const CliRun again = cli({QStringLiteral("download"), QStringLiteral("big")});
        EXPECT_EQ(again.status, 0) << point.what.toStdString() << again.out.toStdString();
        EXPECT_EQ(hostTable(), image) << point.what.toStdString();
    }
    report(killedRunning, points.size());
    EXPECT_GE(killedRunning, 4);
}

TEST_F(CliFaultTest, KilledUpgradeLeavesAHostThatTakesTheNextOne) {
    QByteArray firmware;
    for (int i = 0; i < 120000; ++i) firmware += char(i * 7 + i / 256);
    const QString bin = dir.filePath(QStringLiteral("firmware.bin"));
    writeAll(bin, firmware);
    const CliRun whole = cli({QStringLiteral("upgrade"), bin});
    ASSERT_EQ(whole.status, 0) << whole.out.toStdString() << whole.err.toStdString();
    const QString hash = QString::fromLatin1(sha256(firmware).toHex());
    ASSERT_TRUE(cli({QStringLiteral("sim"), QStringLiteral("show")}).out.contains(hash));

    int killedRunning = 0;
    const std::vector<KillPoint> points = linePoints(lineCount(whole) + 1, 8);
    for (const KillPoint& point : points) {
        killedRunning += killAt({QStringLiteral("upgrade"), bin}, point);
        expectDatabaseIntact(point.what);
        const CliRun show = cli({QStringLiteral("sim"), QStringLiteral("show")});
        EXPECT_EQ(show.status, 0) << point.what.toStdString() << show.err.toStdString();
        const CliRun again = cli({QStringLiteral("upgrade"), bin});
        EXPECT_EQ(again.status, 0) << point.what.toStdString() << again.out.toStdString();
        EXPECT_TRUE(cli({QStringLiteral("sim"), QStringLiteral("show")}).out.contains(hash))
            << point.what.toStdString();
    }
    report(killedRunning, points.size());
    EXPECT_GE(killedRunning, 4);
}

TEST_F(CliFaultTest, KilledVoiceBuildLeavesTheOldOrTheNewVoiceFile) {
    learnOneCaller(QStringLiteral("f"));
    const QStringList small = slotFiles(QStringLiteral("old"), 1000);
    const CliRun first = cli(setArgs(QStringLiteral("f"), small));
    ASSERT_EQ(first.status, 0) << first.out.toStdString() << first.err.toStdString();
    const QStringList voices = voiceFiles(QStringLiteral("f"));
    ASSERT_EQ(voices.size(), 1) << voices.join(' ').toStdString();
    const QString voice = voices.first();
    const QByteArray oldBytes = joined(small);
    ASSERT_EQ(readAll(voice), oldBytes);

    const QStringList large = slotFiles(QStringLiteral("new"), 1 << 20);
    const QByteArray newBytes = joined(large);
    const QString folder = QFileInfo(voice).path();
    const QString prefix = QFileInfo(voice).fileName();
    std::vector<KillPoint> points;
    points.push_back({QStringLiteral("after the first line"), 1, {}});
    for (int tenth = 0; tenth < 10; ++tenth) {
        const qint64 bytes = tenth == 0 ? oldBytes.size() + 1 : newBytes.size() * tenth / 10;
        points.push_back({QStringLiteral("voice file at %1/10").arg(tenth), 0,
                          fileReaches(folder, prefix, bytes)});
    }

    int killedRunning = 0;
    for (const KillPoint& point : points) {
        // Each kill starts from the old voice file.
        ASSERT_EQ(cli(setArgs(QStringLiteral("f"), small)).status, 0);
        killedRunning += killAt(setArgs(QStringLiteral("f"), large), point);
        expectDatabaseIntact(point.what);
        const QByteArray now = readAll(voice);
        EXPECT_TRUE(now == oldBytes || now == newBytes)
            << point.what.toStdString() << ": " << now.size() << " bytes";
        // No second voice file next to it (QSaveFile's temporary one may remain).
        EXPECT_EQ(voiceFiles(QStringLiteral("f")), QStringList{voice}) << point.what.toStdString();
        const CliRun again = cli(setArgs(QStringLiteral("f"), large));
        EXPECT_EQ(again.status, 0) << point.what.toStdString() << again.out.toStdString();
        EXPECT_FALSE(inUse(again)) << point.what.toStdString();
        EXPECT_EQ(sha256(readAll(voice)), sha256(newBytes)) << point.what.toStdString();
    }
    report(killedRunning, points.size());
    EXPECT_GE(killedRunning, 4);
}

TEST_F(CliFaultTest, KilledSaveLeavesTheOldOrTheNewExport) {
    learnOneCaller(QStringLiteral("f"));
    const QString setText = home + QStringLiteral("/set.txt");
    const QString path = dir.filePath(QStringLiteral("out/export.zvc"));
    QDir().mkpath(QFileInfo(path).path());
    // The copy goes into the configuration folder of the same name when there is one.
    const QString copy = zvcCopyPath(path, home + QLatin1Char('/'));
    QDir().mkpath(QFileInfo(copy).path());
    writeAll(setText, QByteArray(4000, 'o'));
    ASSERT_EQ(cli({QStringLiteral("save"), QStringLiteral("f"), path}).status, 0);
    const QByteArray oldBytes = readAll(path);
    ASSERT_TRUE(oldBytes.startsWith(kZvcHeader));
    writeAll(setText, QByteArray(20000, 'n'));
    const QByteArray newBytes = kZvcHeader + QByteArray(kZvcSetTextLimit, 'n');

    std::vector<KillPoint> points;
    for (int lines = 1; lines <= 3; ++lines)
        points.push_back({QStringLiteral("after %1 lines").arg(lines), lines, {}});
    points.push_back({QStringLiteral("export being written"), 0,
                      fileReaches(QFileInfo(path).path(), QStringLiteral("export.zvc."), 1)});
    points.push_back({QStringLiteral("export in place"), 0,
                      [&] { return QFileInfo(path).size() == newBytes.size(); }});
    points.push_back({QStringLiteral("copy being written"), 0,
                      fileReaches(QFileInfo(copy).path(), QStringLiteral("export.zvc"), 1)});

    int killedRunning = 0;
    for (const KillPoint& point : points) {
        writeAll(path, oldBytes);
        QFile::remove(copy);
        killedRunning += killAt({QStringLiteral("save"), QStringLiteral("f"), path}, point);
        expectDatabaseIntact(point.what);
        const QByteArray now = readAll(path);
        EXPECT_TRUE(now == oldBytes || now == newBytes)
            << point.what.toStdString() << ": " << now.size() << " bytes";
        if (QFile::exists(copy)) {
            EXPECT_EQ(readAll(copy), newBytes) << point.what.toStdString();
        }
        const CliRun again = cli({QStringLiteral("save"), QStringLiteral("f"), path});
        EXPECT_EQ(again.status, 0) << point.what.toStdString() << again.out.toStdString();
        EXPECT_EQ(readAll(path), newBytes);
        EXPECT_EQ(readAll(copy), newBytes);
    }
    report(killedRunning, points.size());
}

// The program folder on a tmpfs of a few megabytes that a filler file has all but used up.
class CliFullDiskTest : public CliFaultTest {
protected:
    void SetUp() override {
        CliFaultTest::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
        mountPoint = dir.filePath(QStringLiteral("small"));
        QDir().mkpath(mountPoint);
        if (mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=4m") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(errno);
        mounted = true;
        home = mountPoint + QStringLiteral("/home");
    }
    void TearDown() override {
        if (mounted) umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
    }
    // Fills the file system but for about `spare` bytes.
    void fill(qint64 spare) const {
        QFile f(mountPoint + QStringLiteral("/filler"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size() && f.flush()) {
        }
        f.close();
        ASSERT_TRUE(f.resize(std::max<qint64>(0, f.size() - spare)));
    }
    QString mountPoint;
    bool mounted = false;
};

TEST_F(CliFullDiskTest, WritesThatDoNotFitLeaveEveryFileWholeAndTheStoreIntact) {
    learnOneCaller(QStringLiteral("f"));
    const QStringList small = slotFiles(QStringLiteral("old"), 1000);
    const CliRun first = cli(setArgs(QStringLiteral("f"), small));
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    const QStringList voices = voiceFiles(QStringLiteral("f"));
    ASSERT_EQ(voices.size(), 1) << first.out.toStdString();
    const QByteArray oldVoice = readAll(voices.first());
    const QString path = mountPoint + QStringLiteral("/export.zvc");
    writeAll(home + QStringLiteral("/set.txt"), QByteArray(100, 'o'));
    ASSERT_EQ(cli({QStringLiteral("save"), QStringLiteral("f"), path}).status, 0);
    const QByteArray oldExport = readAll(path);
    writeAll(home + QStringLiteral("/set.txt"), QByteArray(9000, 'n'));
    writeAll(hostState, hostStateWithTable());

    fill(2048);
    // A voice file larger than the room left: the old one stays.
    cli(setArgs(QStringLiteral("f"), slotFiles(QStringLiteral("new"), 1 << 20)));
    EXPECT_EQ(readAll(voices.first()), oldVoice);
    // An export that does not fit: the old one stays.
    const CliRun save = cli({QStringLiteral("save"), QStringLiteral("f"), path});
    EXPECT_NE(save.status, 0);
    EXPECT_TRUE(save.out.contains(QStringLiteral("文件写入失败"))) << save.out.toStdString();
    EXPECT_EQ(readAll(path), oldExport);
    // An upload into a new file: whole or not at all.
    cli({QStringLiteral("upload"), QStringLiteral("up")});
    expectDatabaseIntact(QStringLiteral("full disk"));
    const int rows = rowsOf(QStringLiteral("up"));
    EXPECT_TRUE(rows == -1 || rows == kRows) << rows;
    EXPECT_EQ(rowsOf(QStringLiteral("f")), 1);
}

}  // namespace
}  // namespace zarvo::test
