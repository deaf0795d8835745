#include "common/Clock.h"
#include "link/Frame.h"
#include "link/HostLink.h"
#include "link/Transact.h"
#include "simhost/EmulatedHost.h"
#include "simhost/FaultKinds.h"
#include "simhost/HostStateFile.h"
#include "simhost/SharedHostBackend.h"
#include "simhost/SharedHostFile.h"
#include "support/Fakes.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zarvo::test {
namespace {

// One process's simulated host on the shared file.
struct Side {
    explicit Side(const QString& path) : file(host, path) {}
    VirtualClock clock;
    EmulatedHost host{clock};
    SharedHostFile file;
};

class SharedHostFileTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("host.json")); }
    QTemporaryDir dir;
};

TEST_F(SharedHostFileTest, APressQueuedElsewhereDuringALearnIsLearnedOnceAndConsumedInTheFile) {
    // The window: the link over the shared backend, waiting for a press.
    VirtualClock clock;
    EmulatedHost host(clock);
    SharedHostFile file(host, path());
    SharedHostBackend backend(host, file, clock);
    VectorLog log;
    ScriptedPrompter prompter;
    FakeTransactView view;
    HostLink link(backend, log, clock, prompter);

    // The command line, a second later, in its own copy of the host: while the window's link
    // handles its events between two reads, as another process takes the lock then.
    Side cli(path());
    bool pressed = false;
    clock.onSleep = [&](qint64 now) {
        if (pressed || now < 1000) return;
        pressed = true;
        ASSERT_TRUE(
            cli.file.update([](EmulatedHost& h) { h.queueKeyPress(QByteArray("\x0A\x3F\x71")); }));
    };

    ASSERT_EQ(Transact(link, view, makePayload(cmd::kLearnCaller), true), 1);
    EXPECT_EQ(hexBytes(link.ReplyReport.data() + 6, 3), QStringLiteral("0A3F71"));
    EXPECT_TRUE(pressed);
    // Answered within a read slice of the press, long before the learn's own time limit.
    EXPECT_LT(clock.nowMs(), 1000 + SharedHostBackend::kSliceMs + 10);

    // Consumed in the file too: neither side sees it again.
    ASSERT_TRUE(cli.file.update());
    EXPECT_TRUE(cli.host.pendingKeyPresses().isEmpty());
    ASSERT_EQ(Transact(link, view, makePayload(cmd::kLearnCaller), true), 1);
    EXPECT_EQ(hexBytes(link.ReplyReport.data() + 6, 3), QStringLiteral("000000"));
}

// Virtual time that lets another process act while a read waits.
class SteppingClock : public VirtualClock {
public:
    void sleepMs(int ms) override {
        VirtualClock::sleepMs(ms);
        if (onSleep) onSleep(nowMs());
    }
    std::function<void(qint64)> onSleep;
};

TEST_F(SharedHostFileTest, AWaitingReadHoldsNoLockAndRepliesComeAtTheirOwnMoment) {
    SteppingClock clock;
    EmulatedHost host(clock);
    SharedHostFile file(host, path());
    SharedHostBackend backend(host, file, clock);
    QString error;
    const auto device = backend.open(EmulatedHost::hostInfo(), &error);
    ASSERT_TRUE(device) << error.toStdString();

    // A plain request: the reply comes after the host's reply delay, not a slice later.
    Report request{};
    request[1] = 0x55;
    request[2] = 0xAA;
    QByteArray payload = makePayload(cmd::kReadVersion);
    std::copy(payload.begin(), payload.end(), request.begin() + 3);
    ASSERT_EQ(device->write(request.data(), kReportSize, 30), kReportSize);
    Report reply{};
    qint64 before = clock.nowMs();
    ASSERT_EQ(device->read(reply.data(), kReportSize, 5000), kReportSize);
    EXPECT_EQ(clock.nowMs() - before, EmulatedHost::kDefaultReplyDelayMs);

    // A learn request: another process takes the lock while the read sleeps (it would wait
    // for good if the read held it) and queues the press.
    payload = makePayload(cmd::kLearnCaller);
    std::copy(payload.begin(), payload.end(), request.begin() + 3);
    ASSERT_EQ(device->write(request.data(), kReportSize, 30), kReportSize);
    Side cli(path());
    bool pressed = false;
    clock.onSleep = [&](qint64 now) {
        if (pressed || now < 1000) return;
        pressed = true;
        EXPECT_TRUE(
            cli.file.update([](EmulatedHost& h) { h.queueKeyPress(QStringLiteral("0A3F71")); }));
    };
    before = clock.nowMs();
    ASSERT_EQ(device->read(reply.data(), kReportSize, 5000), kReportSize);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(hexBytes(reply.data() + 6, 3), QStringLiteral("0A3F71"));
    EXPECT_LT(clock.nowMs() - before, 1000 + SharedHostBackend::kSliceMs + 1);
}

TEST_F(SharedHostFileTest, NoSideWritesAnOlderCopyOverAnotherSidesChange) {
    Side window(path());
    Side cli(path());
    ASSERT_TRUE(window.file.load());
    ASSERT_TRUE(cli.file.load());  // both start from the same (missing) file

    ASSERT_TRUE(window.file.update([](EmulatedHost& h) {
        h.setChannel(RadioChannel{4321, 7, 8});
    }));
    ASSERT_TRUE(cli.file.update([](EmulatedHost& h) { h.setVersion(QStringLiteral("V2.5")); }));
    ASSERT_TRUE(
        window.file.update([](EmulatedHost& h) { h.setSerial(QByteArray("\x01\x02\x03")); }));
    ASSERT_TRUE(
        cli.file.update([](EmulatedHost& h) { h.queueKeyPress(QStringLiteral("A1B2C1")); }));

    Side fresh(path());
    ASSERT_TRUE(fresh.file.load());
    ASSERT_TRUE(window.file.update());  // the window's refresh
    for (EmulatedHost* h : {&fresh.host, &window.host, &cli.host}) {
        EXPECT_EQ(h->channel().frequency, 4321u);
        EXPECT_EQ(h->version(), QStringLiteral("V2.5"));
        EXPECT_EQ(h->serial(), QByteArray("\x01\x02\x03"));
        EXPECT_EQ(h->pendingKeyPresses(), QList<QByteArray>{QByteArray("\xA1\xB2\xC1")});
    }
}

TEST_F(SharedHostFileTest, ADamagedFileIsNotReadAndCanBeKeptAside) {
    const QList<QByteArray> damaged = {"{ \"serial\": ", "[1, 2]", "{\"serial\": \"zz\"}",
                                       "{\"pendingPresses\": [\"12\"]}"};
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.toStdString());
        QFile::remove(path() + QStringLiteral(".damaged"));
        writeAll(path(), bytes);
        Side side(path());
        side.host.setVersion(QStringLiteral("V9"));
        QString error;
        EXPECT_FALSE(side.file.load(&error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(side.host.version(), QStringLiteral("V9"));  // unchanged
        EXPECT_EQ(readAll(path()), bytes);                     // untouched

        ASSERT_TRUE(side.file.setAsideDamaged());
        EXPECT_EQ(readAll(side.file.damagedPath()), bytes);
        EXPECT_FALSE(QFile::exists(path()));
        ASSERT_TRUE(side.file.update());
        Side again(path());
        ASSERT_TRUE(again.file.load());
        EXPECT_EQ(again.host.version(), QStringLiteral("V9"));
    }
}

TEST_F(SharedHostFileTest, AFileDamagedWhileRunningIsKeptAsideAndReplacedByTheHostsState) {
    Side side(path());
    ASSERT_TRUE(side.file.update([](EmulatedHost& h) { h.setVersion(QStringLiteral("V3")); }));
    writeAll(path(), "not json");
    QString error;
    EXPECT_FALSE(
        side.file.update([](EmulatedHost& h) { h.setSerial(QByteArray("\x0A\x0B\x0C")); }, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(side.file.damagedPath()), QByteArray("not json"));
    Side again(path());
    ASSERT_TRUE(again.file.load());
    EXPECT_EQ(again.host.version(), QStringLiteral("V3"));
    EXPECT_EQ(again.host.serial(), QByteArray("\x0A\x0B\x0C"));
    EXPECT_TRUE(side.file.update());  // healthy again
    EXPECT_TRUE(side.file.lastError().isEmpty());
}

// A FIFO, a device or a folder in the state file's place is refused before anything is read,
// locked beside or moved, and stays where it is; a file bigger than any state is not read.
TEST_F(SharedHostFileTest, OnlyARegularFileOfAStatesSizeIsTakenAsTheState) {
    const QByteArray native = QFile::encodeName(path());
    const std::vector<std::pair<const char*, std::function<bool()>>> notRegular = {
        {"/dev/zero", [&] { return QFile::link(QStringLiteral("/dev/zero"), path()); }},
        {"FIFO", [&] { return ::mkfifo(native.constData(), 0600) == 0; }},
        {"folder", [&] { return QDir().mkdir(path()); }},
    };
    for (const auto& [what, make] : notRegular) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(make());
        Side side(path());
        QString error;
        ASSERT_FALSE(side.file.hold(&error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".lock")));
        EXPECT_FALSE(side.file.load(&error));
        EXPECT_FALSE(side.file.setAsideDamaged(&error));
        side.host.setVersion(QStringLiteral("V7"));
        EXPECT_FALSE(side.file.update({}, &error));
        EXPECT_FALSE(side.file.lastError().isEmpty());
        EXPECT_FALSE(QFile::exists(side.file.damagedPath()));
        struct stat st {};
        ASSERT_EQ(::lstat(native.constData(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode));  // left in its place
        ASSERT_TRUE(QFile::remove(path()) || QDir().rmdir(path()));
    }

    // A regular file one byte over the limit (sparse: it takes no room) is not read.
    {
        QFile big(path());
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(SharedHostFile::kSizeLimit + 1));
    }
    Side side(path());
    side.host.setVersion(QStringLiteral("V8"));
    QString error;
    EXPECT_FALSE(side.file.load(&error));
    EXPECT_TRUE(error.contains(QString::number(SharedHostFile::kSizeLimit))) << error.toStdString();
    EXPECT_EQ(side.host.version(), QStringLiteral("V8"));
    EXPECT_EQ(QFileInfo(path()).size(), SharedHostFile::kSizeLimit + 1);
}

// The i-node of the file at path: a file written anew (QSaveFile renames a new file into
// place) has another one; 0 when it is missing.
ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The table files beside the state file at path, by name.
QStringList tableFilesBeside(const QString& path) {
    const QFileInfo state(path);
    return state.dir().entryList({state.fileName() + QStringLiteral(".table*")},
                                 QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// One request through the shared backend and its reply.
void exchange(HidDevice& device, quint8 command) {
    Report request{};
    request[1] = 0x55;
    request[2] = 0xAA;
    const QByteArray payload = makePayload(command);
    std::copy(payload.begin(), payload.end(), request.begin() + 3);
    ASSERT_EQ(device.write(request.data(), kReportSize, 30), kReportSize);
    Report reply{};
    ASSERT_EQ(device.read(reply.data(), kReportSize, 5000), kReportSize);
    EXPECT_EQ(reply[4], command);
}

// The table lives in a file of its own: frames that leave it as it is neither read nor write
// it, while the rest of the state still travels both ways through the small state file.
TEST_F(SharedHostFileTest, FramesThatLeaveTheTableAsItIsNeitherReadNorWriteItsFile) {
    Side window(path());
    const QByteArray image = QByteArray(32 * 2000, '\x5A');
    ASSERT_TRUE(window.file.update([&](EmulatedHost& h) { h.setTableImage(image); }));
    const ino_t written = inodeOf(window.file.tablePath());
    ASSERT_NE(written, 0u);
    EXPECT_EQ(readAll(window.file.tablePath()), image);
    EXPECT_EQ(tableFilesBeside(path()), QStringList{QFileInfo(window.file.tablePath()).fileName()});
    EXPECT_FALSE(readAll(path()).contains("tableImage"));
    EXPECT_LT(QFileInfo(path()).size(), image.size());

    Side cli(path());
    ASSERT_TRUE(cli.file.load());
    EXPECT_EQ(cli.host.tableImage(), image);

    SharedHostBackend backend(window.host, window.file, window.clock);
    QString error;
    const auto device = backend.open(EmulatedHost::hostInfo(), &error);
    ASSERT_TRUE(device) << error.toStdString();
    for (quint8 command : {cmd::kReadVersion, cmd::kReadSerial, cmd::kReadVersion})
        exchange(*device, command);
    EXPECT_EQ(inodeOf(window.file.tablePath()), written);

    // With the table file gone, a press from the other side still reaches the window, and no
    // frame on either side reads or writes the table.
    ASSERT_TRUE(QFile::remove(window.file.tablePath()));
    ASSERT_TRUE(
        cli.file.update([](EmulatedHost& h) { h.queueKeyPress(QStringLiteral("0A3F71")); }));
    ASSERT_TRUE(window.file.update());
    EXPECT_EQ(window.host.pendingKeyPresses().size(), 1);
    exchange(*device, cmd::kLearnCaller);
    ASSERT_TRUE(cli.file.update());
    EXPECT_TRUE(cli.host.pendingKeyPresses().isEmpty());
    EXPECT_FALSE(QFile::exists(window.file.tablePath()));
    EXPECT_EQ(window.host.tableImage(), image);

    // A change of the table is written, and the other side reads it.
    const QString removed = window.file.tablePath();
    exchange(*device, cmd::kInitHost);  // keeps only the parameter block
    EXPECT_NE(window.file.tablePath(), removed);
    EXPECT_EQ(readAll(window.file.tablePath()), image.left(32));
    EXPECT_EQ(tableFilesBeside(path()), QStringList{QFileInfo(window.file.tablePath()).fileName()});
    ASSERT_TRUE(cli.file.update());
    EXPECT_EQ(cli.host.tableImage(), image.left(32));
    EXPECT_EQ(cli.file.tablePath(), window.file.tablePath());
}

// A state file that holds the table image itself, as saveState and earlier versions write
// it, is read; the next change keeps the image in the table file instead.
TEST_F(SharedHostFileTest, AStateFileHoldingTheTableIsReadAndWrittenBackWithTheTableApart) {
    Side old(path());
    const QByteArray image = QByteArray::fromHex("A1B2C3") + QByteArray(61, '\x07');
    old.host.setTableImage(image);
    old.host.setVersion(QStringLiteral("V4.2"));
    ASSERT_TRUE(hoststate::save(old.host, path()));
    ASSERT_TRUE(readAll(path()).contains("tableImage"));

    Side side(path());
    QString error;
    ASSERT_TRUE(side.file.load(&error)) << error.toStdString();
    EXPECT_EQ(side.host.tableImage(), image);
    EXPECT_EQ(side.host.version(), QStringLiteral("V4.2"));

    ASSERT_TRUE(side.file.update([](EmulatedHost& h) { h.setSerial(QByteArray("\x01\x02\x03")); }));
    EXPECT_FALSE(readAll(path()).contains("tableImage"));
    EXPECT_EQ(readAll(side.file.tablePath()), image);
    Side next(path());
    ASSERT_TRUE(next.file.load(&error)) << error.toStdString();
    EXPECT_EQ(next.host.tableImage(), image);
    EXPECT_EQ(next.host.serial(), QByteArray("\x01\x02\x03"));
    EXPECT_EQ(next.host.version(), QStringLiteral("V4.2"));
}

// A state file of an earlier version that names a table generation without a file of its
// own, its table in "FILE.table", is read; the next write moves the table into a file of its
// generation and removes "FILE.table".
TEST_F(SharedHostFileTest, AnEarlierVersionsTableFileIsReadAndMovedToAFileOfItsGeneration) {
    Side old(path());
    const QByteArray image = QByteArray::fromHex("0102") + QByteArray(62, '\x33');
    old.host.setTableImage(image);
    old.host.setVersion(QStringLiteral("V5.1"));
    QJsonObject o = hoststate::toJson(old.host, hoststate::TableForm::Apart);
    o[QStringLiteral("tableGeneration")] = 7;
    o[QStringLiteral("tableSize")] = image.size();
    writeAll(path(), QJsonDocument(o).toJson());
    const QString oldTable = writeAll(path() + QStringLiteral(".table"), image);

    Side side(path());
    QString error;
    ASSERT_TRUE(side.file.load(&error)) << error.toStdString();
    EXPECT_EQ(side.host.tableImage(), image);
    EXPECT_EQ(side.host.version(), QStringLiteral("V5.1"));
    EXPECT_EQ(side.file.tablePath(), oldTable);

    ASSERT_TRUE(
        side.file.update([](EmulatedHost& h) { h.setSerial(QByteArray("\x04\x05\x06")); }, &error))
        << error.toStdString();
    EXPECT_FALSE(QFile::exists(oldTable));
    EXPECT_NE(side.file.tablePath(), oldTable);
    EXPECT_EQ(readAll(side.file.tablePath()), image);
    EXPECT_EQ(tableFilesBeside(path()), QStringList{QFileInfo(side.file.tablePath()).fileName()});
    Side next(path());
    ASSERT_TRUE(next.file.load(&error)) << error.toStdString();
    EXPECT_EQ(next.host.tableImage(), image);
    EXPECT_EQ(next.host.version(), QStringLiteral("V5.1"));
    EXPECT_EQ(next.host.serial(), QByteArray("\x04\x05\x06"));
}

// The first write of a process removes the regular files of this state file's generation
// table names that the state does not name; nothing else beside it, and no link, FIFO or
// folder of such a name.
TEST_F(SharedHostFileTest, AWriteRemovesOnlyUnnamedRegularTableFilesOfItsStateFile) {
    const auto beside = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    writeAll(beside("host.json.table-1"), "left by a killed writer");
    writeAll(beside("target"), "pointed at");
    ASSERT_TRUE(QFile::link(beside("target"), beside("host.json.table-2")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(beside("host.json.table-3")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(beside("host.json.table-4")));
    for (const char* name : {"host.json.table-5x", "host.json.tables-6", "other.json.table-7"})
        writeAll(beside(name), "not a table of host.json");

    Side side(path());
    ASSERT_TRUE(side.file.update([](EmulatedHost& h) { h.setVersion(QStringLiteral("V8")); }));
    EXPECT_FALSE(QFile::exists(beside("host.json.table-1")));
    for (const char* name :
         {"target", "host.json.table-2", "host.json.table-3", "host.json.table-4",
          "host.json.table-5x", "host.json.tables-6", "other.json.table-7"}) {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(beside(name)).constData(), &st), 0) << name;
    }
    EXPECT_TRUE(QFile::exists(side.file.tablePath()));
}

// The regular files in folder and their bytes, but the lock file.
QMap<QString, QByteArray> filesIn(const QString& folder) {
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (!name.endsWith(QStringLiteral(".lock"))) files[name] = readAll(dir.filePath(name));
    }
    return files;
}

enum class KillPoint {
    TableWrittenStateNot,   // the new table is in place, the state file is the old one
    StateWrittenTableKept,  // the state file is the new one, the table it named still there
};

struct KillCase {
    const char* label;
    KillPoint point;
    qsizetype newTableSize;
    bool readsNew;  // the whole new host, else the whole old one
};

void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.label;
}

class SharedHostFileKillTest : public SharedHostFileTest,
                               public ::testing::WithParamInterface<KillCase> {};

// A writer killed during a change of the table leaves the state file and the table files as
// they were at that point: every file is replaced by a rename, so each one holds its old bytes
// or its new ones; what it had not yet removed is still there. Another process then reads a
// whole host, the old or the new, and sets nothing aside; its next write leaves only the table
// file its state names.
TEST_P(SharedHostFileKillTest, AWriterKilledWhileChangingTheTableLeavesAWholeHost) {
    const KillCase& c = GetParam();
    const QByteArray oldTable(64, 'a');
    const QByteArray newTable(c.newTableSize, 'b');
    {
        Side writer(path());
        ASSERT_TRUE(writer.file.update([&](EmulatedHost& h) {
            h.setTableImage(oldTable);
            h.setVersion(QStringLiteral("V1"));
        }));
        const QMap<QString, QByteArray> before = filesIn(dir.path());
        ASSERT_TRUE(writer.file.update([&](EmulatedHost& h) {
            h.setTableImage(newTable);
            h.setVersion(QStringLiteral("V2"));
        }));
        // What it would not have done yet.
        if (c.point == KillPoint::TableWrittenStateNot)
            writeAll(path(), before.value(QFileInfo(path()).fileName()));
        for (auto it = before.begin(); it != before.end(); ++it) {
            const QString file = dir.filePath(it.key());
            if (!QFile::exists(file)) writeAll(file, it.value());
        }
    }

    const QByteArray table = c.readsNew ? newTable : oldTable;
    const QString version = c.readsNew ? QStringLiteral("V2") : QStringLiteral("V1");
    Side reader(path());
    QString error;
    ASSERT_TRUE(reader.file.load(&error)) << error.toStdString();
    EXPECT_EQ(reader.host.tableImage(), table);
    EXPECT_EQ(reader.host.version(), version);
    EXPECT_TRUE(reader.file.update([](EmulatedHost& h) { h.setSerial(QByteArray("\x07\x08\x09")); },
                                   &error))
        << error.toStdString();
    EXPECT_FALSE(QFile::exists(reader.file.damagedPath()));
    EXPECT_EQ(tableFilesBeside(path()), QStringList{QFileInfo(reader.file.tablePath()).fileName()});

    Side next(path());
    ASSERT_TRUE(next.file.load(&error)) << error.toStdString();
    EXPECT_EQ(next.host.tableImage(), table);
    EXPECT_EQ(next.host.version(), version);
    EXPECT_EQ(next.host.serial(), QByteArray("\x07\x08\x09"));
}

INSTANTIATE_TEST_SUITE_P(Table, SharedHostFileKillTest,
                         ::testing::Values(KillCase{"TableWrittenStateNot",
                                                    KillPoint::TableWrittenStateNot, 96, false},
                                           KillCase{"TableOfTheSameSizeWrittenStateNot",
                                                    KillPoint::TableWrittenStateNot, 64, false},
                                           KillCase{"StateWrittenOldTableKept",
                                                    KillPoint::StateWrittenTableKept, 96, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// A table file that does not match the state file (missing, or of another size) makes the
// state unreadable, as a damaged state file does.
TEST_F(SharedHostFileTest, ATableFileThatDoesNotMatchTheStateIsRefused) {
    Side side(path());
    ASSERT_TRUE(side.file.update([](EmulatedHost& h) { h.setTableImage(QByteArray(64, 'x')); }));
    const std::vector<std::pair<const char*, std::function<void()>>> spoil = {
        {"missing", [&] { QFile::remove(side.file.tablePath()); }},
        {"shorter", [&] { writeAll(side.file.tablePath(), QByteArray(63, 'x')); }},
    };
    for (const auto& [what, make] : spoil) {
        SCOPED_TRACE(what);
        make();
        Side other(path());
        other.host.setVersion(QStringLiteral("V6"));
        QString error;
        EXPECT_FALSE(other.file.load(&error));
        EXPECT_TRUE(error.contains(QStringLiteral("table file"))) << error.toStdString();
        EXPECT_EQ(other.host.version(), QStringLiteral("V6"));
    }
}

TEST(FaultKinds, EveryListedKindIsArmedByItsExampleAndListedOnOneLine) {
    const QStringList lines = faultKindsText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(faultKinds().size()));
    for (std::size_t i = 0; i < faultKinds().size(); ++i) {
        const FaultKind& k = faultKinds()[i];
        SCOPED_TRACE(k.spelling.toStdString());
        VirtualClock clock;
        EmulatedHost host(clock);
        QString error;
        EXPECT_TRUE(host.armFault(k.example, &error)) << error.toStdString();
        EXPECT_TRUE(lines[static_cast<qsizetype>(i)].trimmed().startsWith(k.spelling));
        EXPECT_TRUE(lines[static_cast<qsizetype>(i)].endsWith(k.effect));
        // The spelling's name is the one the host knows (with =N where it needs one).
        const QString name =
            k.spelling.section(QLatin1Char('['), 0, 0).section(QLatin1Char('='), 0, 0);
        EXPECT_TRUE(k.example.startsWith(name));
    }
    VirtualClock clock;
    EmulatedHost host(clock);
    EXPECT_FALSE(host.armFault(QStringLiteral("sideways")));
}

// What the state file keeps of a fault is read back as the same fault: each kept kind is
// printed in its own name, and reply faults keep the order they were armed in.
TEST(FaultKinds, EveryKeptFaultIsPrintedInItsNameAndReadBackAlike) {
    for (const FaultKind& k : faultKinds()) {
        if (!k.armed && !k.reply) continue;
        SCOPED_TRACE(k.name.toStdString());
        HostState state;
        ASSERT_TRUE(armFault(state, k.example));
        const QStringList printed = armedFaults(state);
        ASSERT_EQ(printed.size(), 1);
        EXPECT_EQ(printed[0].section(QLatin1Char('='), 0, 0), k.name);
        HostState again;
        ASSERT_TRUE(armFault(again, printed[0]));
        EXPECT_EQ(armedFaults(again), printed);
    }
    HostState state;
    for (const char* spec : {"wrong-direction=2", "silent", "bad-checksum=3", "wrong-direction"})
        ASSERT_TRUE(armFault(state, QString::fromLatin1(spec)));
    EXPECT_EQ(armedFaults(state),
              (QStringList{QStringLiteral("silent"), QStringLiteral("wrong-direction=2"),
                           QStringLiteral("bad-checksum=3"), QStringLiteral("wrong-direction=1")}));
    // A refused spelling leaves the state as it was.
    QString error;
    EXPECT_FALSE(armFault(state, QStringLiteral("unplug-after"), &error));
    EXPECT_EQ(error, QStringLiteral("unplug-after needs =N"));
    EXPECT_FALSE(armFault(state, QStringLiteral("slow-write=2"), &error));
    EXPECT_EQ(error, QStringLiteral("fault slow-write takes no value"));
    EXPECT_EQ(armedFaults(state).size(), 4);
}

}  // namespace
}  // namespace zarvo::test
