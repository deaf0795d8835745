/*
 * Tries RegularFile on real files in a temporary folder that each test gets afresh. One test walks
 * through kinds of path and checks which may be opened. The other two change a file's length
 * behind an open reader: bytes added later stay out of reach, while bytes cut away turn the read
 * into a failure instead of a short result.
 */
#include "common/RegularFile.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zarvo;
using zarvo::test::writeAll;

namespace {

class RegularFileTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        return writeAll(dir.filePath(name), bytes);
    }
    QTemporaryDir dir;
};

// Only a regular file is read; nothing else blocks or runs on without end.
TEST_F(RegularFileTest, OnlyRegularFilesOpen) {
    // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test.
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.bin"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    // The name looks like a sound file; the status has to follow what the link points to.
    const QString fifoLink = dir.filePath(QStringLiteral("fifo.mp3"));
    ASSERT_TRUE(QFile::link(fifo, fifoLink));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));

    const std::vector<std::pair<QString, RegularFile::Status>> cases = {
        {write(QStringLiteral("plain"), "abc"), RegularFile::Status::Ok},
        {write(QStringLiteral("empty"), {}), RegularFile::Status::Ok},
        {fifo, RegularFile::Status::NotRegular},
        {fifoLink, RegularFile::Status::NotRegular},
        {zero, RegularFile::Status::NotRegular},
        {QStringLiteral("/dev/null"), RegularFile::Status::NotRegular},
        {dir.filePath(QStringLiteral("missing")), RegularFile::Status::CannotOpen},
        {dir.filePath(QStringLiteral("folder")), RegularFile::Status::CannotOpen},
    };
    for (const auto& [path, status] : cases) {
        RegularFile f;
        EXPECT_EQ(f.open(path), status) << path.toStdString();
        EXPECT_EQ(f.isOpen(), status == RegularFile::Status::Ok) << path.toStdString();
    }
}

TEST_F(RegularFileTest, ReadsStopAtTheSizeItHadWhenOpened) {
    const QString path = write(QStringLiteral("growing"), "0123456789");
    RegularFile f;
    ASSERT_EQ(f.open(path), RegularFile::Status::Ok);
    QFile more(path);
    ASSERT_TRUE(more.open(QIODevice::Append));
    more.write(QByteArray(5000, 'x'));
    more.close();

    EXPECT_EQ(f.size(), 10);
    ASSERT_TRUE(f.seek(4));
    // The file holds 5010 bytes by now, but 11 lies past the 10 it had when opened. The refused
    // seek leaves the position at 4, as the next read shows.
    EXPECT_FALSE(f.seek(11));
    char buffer[64];
    EXPECT_EQ(f.read(buffer, 3), 3);
    EXPECT_EQ(QByteArray(buffer, 3), QByteArray("456"));
    EXPECT_EQ(f.readRest(), QByteArray("789"));
    // At the recorded end a read gives 0, not an error.
    EXPECT_EQ(f.read(buffer, sizeof buffer), 0);
    ASSERT_TRUE(f.seek(0));
    EXPECT_EQ(f.readRest(), QByteArray("0123456789"));
}

TEST_F(RegularFileTest, AFileCutShortWhileReadIsAFailure) {
    const QString path = write(QStringLiteral("shrinking"), QByteArray(1000, 'a'));
    RegularFile f;
    ASSERT_EQ(f.open(path), RegularFile::Status::Ok);
    ASSERT_TRUE(QFile::resize(path, 10));
    // 990 of the 1000 promised bytes are gone; the 10 that remain are not handed out.
    EXPECT_EQ(f.readRest(), std::nullopt);
    f.close();
    EXPECT_EQ(f.readRest(), std::nullopt);
}

}  // namespace
