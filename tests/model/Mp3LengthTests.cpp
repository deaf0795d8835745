/*
 * Checks two readings of an MP3 file on disk: its length in milliseconds and whether a frame can
 * be found in it. Both tests walk a table of byte strings, write each to its own file in a
 * temporary folder, close it and pass on the path. Both end with a path where nothing was written,
 * to pin what a missing file gives.
 */
#include "model/Mp3Length.h"
#include "support/Mp3Bytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

struct LengthCase {
    const char* what;
    QByteArray bytes;
    qint64 expected;  // -1: no MP3 file
};

TEST(Mp3Length, ComesFromTheFramesOrIsMinusOne) {
    const QByteArray frame = silent128kMp3Frames(1);
    // A frame of 1152 samples at 44100 Hz lasts about 26.12 ms, so 100 frames give 115200000 /
    // 44100 = 2612 ms after integer division.
    const std::vector<LengthCase> cases = {
        {"100 frames", frame.repeated(100), 100 * 1152 * 1000 / 44100},
        {"1000 frames", frame.repeated(1000), 1000 * 1152 * 1000 / 44100},
        {"junk before the frames", QByteArray(300, 'x') + frame.repeated(50),
         50 * 1152 * 1000 / 44100},
        {"text", QByteArray("just some text\n"), -1},
        {"empty file", QByteArray(), -1},
        {"one frame header only", frame.left(4), -1},
    };
    QTemporaryDir dir;
    for (const LengthCase& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.what) + QStringLiteral(".mp3"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        // Closing flushes the bytes, so the read by path below sees the whole content.
        f.close();
        // The slack of 60 ms is a little over two frames. The -1 is compared exactly, as the slack
        // would let a length of 0 pass for it.
        if (c.expected < 0)
            EXPECT_EQ(mp3LengthMs(path), -1) << c.what;
        else
            EXPECT_NEAR(mp3LengthMs(path), c.expected, 60) << c.what;
    }
    EXPECT_EQ(mp3LengthMs(dir.filePath(QStringLiteral("gone.mp3"))), -1);
}

// A voice slot's file is taken when libmpg123 finds a frame in it; text, an empty file or a
// lone header are none.
TEST(Mp3Length, FindsAFrameOrSaysThereIsNone) {
    struct Case {
        const char* what;
        QByteArray bytes;
        Mp3Frames expected;
    };
    const std::vector<Case> cases = {
        {"frames", silent128kMp3Frames(1).repeated(3), Mp3Frames::Found},
        {"small frames", silentMp3Frames(2), Mp3Frames::Found},
        {"frames then other bytes", mp3WithTail("NOTICE"), Mp3Frames::Found},
        {"junk before the frames", QByteArray(300, 'x') + silent128kMp3Frames(1).repeated(5),
         Mp3Frames::Found},
        {"text", QByteArray("just some text\n").repeated(40), Mp3Frames::None},
        {"empty file", QByteArray(), Mp3Frames::None},
        {"one frame header only", silent128kMp3Frames(1).left(4), Mp3Frames::None},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QString::fromLatin1(c.what) + QStringLiteral(".mp3"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        EXPECT_EQ(findMp3Frame(path), c.expected);
    }
    // A missing file gives Unknown, kept apart from None, the answer for bytes that were read and
    // hold no frame.
    EXPECT_EQ(findMp3Frame(dir.filePath(QStringLiteral("gone.mp3"))), Mp3Frames::Unknown);
}

}  // namespace
}  // namespace zarvo::test
