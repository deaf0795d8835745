#include "model/ConfigFileLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

const QString kName = QStringLiteral("一楼病房");

class ConfigLockTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }
    QString folder() const { return home.path() + QLatin1Char('/'); }
    QTemporaryDir home;
};

// Two lock objects on one program folder behave like two running copies: QLockFile refuses a
// lock file that another handle holds, also inside one process, because the holder's process
// is alive.
TEST_F(ConfigLockTest, NameHeldByOneCopyIsRefusedToTheOther) {
    ConfigFileLock first(folder());
    ConfigFileLock second(folder());
    ASSERT_TRUE(first.acquire(kName));
    EXPECT_TRUE(first.isHeldHere(kName));
    EXPECT_FALSE(first.isHeldElsewhere(kName));
    EXPECT_TRUE(first.hasLockFile());

    EXPECT_FALSE(second.isHeldHere(kName));
    EXPECT_TRUE(second.isHeldElsewhere(kName));
    EXPECT_FALSE(second.acquire(kName));
    EXPECT_FALSE(second.isHeldHere(kName));

    // Another name is free, and names are compared exactly.
    EXPECT_FALSE(second.isHeldElsewhere(QStringLiteral("一楼病房 ")));
    EXPECT_TRUE(second.acquire(QStringLiteral("二楼")));

    first.release();
    EXPECT_FALSE(first.isHeldHere(kName));
    EXPECT_FALSE(second.isHeldElsewhere(kName));
    EXPECT_TRUE(second.acquire(kName));
    EXPECT_EQ(second.heldName(), kName);
}

TEST_F(ConfigLockTest, AcquireReleasesThePreviousName) {
    ConfigFileLock first(folder());
    ConfigFileLock second(folder());
    ASSERT_TRUE(first.acquire(QStringLiteral("a")));
    ASSERT_TRUE(first.acquire(QStringLiteral("b")));
    EXPECT_FALSE(first.isHeldHere(QStringLiteral("a")));
    EXPECT_TRUE(second.acquire(QStringLiteral("a")));
    EXPECT_TRUE(second.isHeldElsewhere(QStringLiteral("b")));
}

TEST_F(ConfigLockTest, RefusedAcquireKeepsTheCurrentName) {
    ConfigFileLock first(folder());
    ConfigFileLock second(folder());
    ASSERT_TRUE(first.acquire(QStringLiteral("a")));
    ASSERT_TRUE(second.acquire(QStringLiteral("b")));
    EXPECT_FALSE(second.acquire(QStringLiteral("a")));
    EXPECT_TRUE(second.isHeldHere(QStringLiteral("b")));
    EXPECT_TRUE(first.isHeldElsewhere(QStringLiteral("b")));
}

TEST_F(ConfigLockTest, DestructionReleases) {
    {
        ConfigFileLock first(folder());
        ASSERT_TRUE(first.acquire(kName));
    }
    ConfigFileLock second(folder());
    EXPECT_FALSE(second.isHeldElsewhere(kName));
    EXPECT_TRUE(second.acquire(kName));
}

TEST_F(ConfigLockTest, LockFilesStayInsideTheLockFolderWhateverTheName) {
    ConfigFileLock lock(folder());
    for (const QString& name : {QStringLiteral("../../etc/passwd"), QStringLiteral("a/b\\c"),
                                QStringLiteral(".."), QString(500, QLatin1Char('x'))}) {
        const QFileInfo fi(lock.lockFilePath(name));
        EXPECT_EQ(fi.absolutePath() + QLatin1Char('/'), folder() + QStringLiteral(".locks/"));
        EXPECT_LE(fi.fileName().size(), 45);
        ASSERT_TRUE(lock.acquire(name)) << name.toStdString();
        EXPECT_TRUE(lock.hasLockFile());
    }
}

// No lock, no edit: a name that no lock file can back is refused with the cause, so that two
// copies never edit one file unseen.
TEST_F(ConfigLockTest, UnusableLockFolderRefusesTheNameWithItsCause) {
    // A file named .locks where the lock folder should be.
    QFile f(folder() + QStringLiteral(".locks"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ConfigFileLock first(folder()), second(folder());
    EXPECT_FALSE(first.acquire(kName));
    EXPECT_FALSE(first.isHeldHere(kName));
    EXPECT_FALSE(first.refusedInUse());
    EXPECT_TRUE(first.lastError().startsWith(QStringLiteral("无法使用文件锁目录 ") + folder() +
                                             QStringLiteral(".locks/：")))
        << first.lastError().toStdString();
    EXPECT_GT(
        first.lastError().size(),
        (QStringLiteral("无法使用文件锁目录 ") + folder() + QStringLiteral(".locks/：")).size());
    EXPECT_FALSE(second.acquire(kName));
    // The name held before stays held.
    ASSERT_TRUE(QFile::remove(folder() + QStringLiteral(".locks")));
    ASSERT_TRUE(first.acquire(QStringLiteral("a")));
    ASSERT_TRUE(QDir(folder() + QStringLiteral(".locks")).removeRecursively());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(first.acquire(kName));
    EXPECT_TRUE(first.isHeldHere(QStringLiteral("a")));
}

// A real second copy of the program, in its own process.
class LockHelperProcess {
public:
    explicit LockHelperProcess(const QString& folder, const QString& name) {
        proc.start(QStringLiteral(ZARVO_LOCK_HELPER), {folder, name});
        started = proc.waitForStarted(10000) && proc.waitForReadyRead(10000);
        if (started) answer = QString::fromUtf8(proc.readLine()).trimmed();
    }
    ~LockHelperProcess() {
        if (proc.state() != QProcess::NotRunning) {
            proc.kill();
            proc.waitForFinished(10000);
        }
    }
    void finish() {
        proc.closeWriteChannel();
        proc.waitForFinished(10000);
    }
    void crash() {
        proc.kill();
        proc.waitForFinished(10000);
    }
    QProcess proc;
    bool started = false;
    QString answer;
};

TEST_F(ConfigLockTest, NameHeldByAnotherProcessIsRefusedUntilItEnds) {
    LockHelperProcess other(folder(), kName);
    ASSERT_TRUE(other.started);
    ASSERT_EQ(other.answer, QStringLiteral("locked"));

    ConfigFileLock here(folder());
    EXPECT_TRUE(here.isHeldElsewhere(kName));
    EXPECT_FALSE(here.acquire(kName));

    other.finish();
    EXPECT_EQ(other.proc.exitCode(), 0);
    EXPECT_FALSE(here.isHeldElsewhere(kName));
    EXPECT_TRUE(here.acquire(kName));
}

TEST_F(ConfigLockTest, LockOfACrashedCopyIsTakenOver) {
    LockHelperProcess other(folder(), kName);
    ASSERT_TRUE(other.started);
    ASSERT_EQ(other.answer, QStringLiteral("locked"));
    other.crash();

    ConfigFileLock here(folder());
    // The lock file is still there, but its process is gone.
    EXPECT_TRUE(QFileInfo::exists(here.lockFilePath(kName)));
    EXPECT_FALSE(here.isHeldElsewhere(kName));
    EXPECT_TRUE(here.acquire(kName));
    EXPECT_TRUE(here.hasLockFile());
}

// A copy killed between creating its lock file and writing its owner into it leaves an empty
// file: nobody owns it, so it is taken over once it is no longer being written.
TEST_F(ConfigLockTest, EmptyLockFileOfAKilledCopyIsTakenOver) {
    ConfigFileLock here(folder());
    ASSERT_TRUE(QDir().mkpath(here.lockFolder()));
    QFile empty(here.lockFilePath(kName));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    // Just created: it may still be in the middle of being written.
    EXPECT_TRUE(here.isHeldElsewhere(kName));
    EXPECT_FALSE(here.acquire(kName));

    ASSERT_TRUE(empty.open(QIODevice::ReadWrite));
    ASSERT_TRUE(empty.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                  QFileDevice::FileModificationTime));
    empty.close();
    EXPECT_FALSE(here.isHeldElsewhere(kName));
    EXPECT_TRUE(here.acquire(kName));
    EXPECT_TRUE(here.hasLockFile());
    // Now it names this copy, and another is refused.
    ConfigFileLock other(folder());
    EXPECT_TRUE(other.isHeldElsewhere(kName));
}

TEST_F(ConfigLockTest, OtherProcessIsRefusedWhileThisCopyHoldsTheName) {
    ConfigFileLock here(folder());
    ASSERT_TRUE(here.acquire(kName));
    LockHelperProcess other(folder(), kName);
    ASSERT_TRUE(other.started);
    EXPECT_EQ(other.answer, QStringLiteral("busy"));
}

}  // namespace
}  // namespace zarvo
