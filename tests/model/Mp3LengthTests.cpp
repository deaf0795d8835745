#include "model/Mp3Length.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

// One MPEG-1 Layer III frame of silence without a Xing header: 128 kbit/s, 44.1 kHz, mono,
// 417 bytes and 1152 samples.
QByteArray silentFrame() {
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0xC0);
    return frame;
}

struct LengthCase {
    const char* what;
    QByteArray bytes;
    qint64 expected;  // -1: no MP3 file
};

TEST(Mp3Length, ComesFromTheFramesOrIsMinusOne) {
    const QByteArray frame = silentFrame();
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
        f.close();
        if (c.expected < 0)
            EXPECT_EQ(mp3LengthMs(path), -1) << c.what;
        else
            EXPECT_NEAR(mp3LengthMs(path), c.expected, 60) << c.what;
    }
    EXPECT_EQ(mp3LengthMs(dir.filePath(QStringLiteral("gone.mp3"))), -1);
}

}  // namespace
}  // namespace zarvo::test
