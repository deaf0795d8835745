/*
 * Runs the audio player on small MP3 files made of silent frames, on files that cannot be played,
 * and with sound modules that cannot be loaded. Each test writes its files into the fixture's
 * temporary folder, opens them with a player built on the scripted prompter, and then reads the
 * player's state and the boxes the prompter recorded. The module tests call the loader directly as
 * well as through a player. No test needs audible output: lengths are worked out from the number
 * of frames written.
 */
#include "app/MediaPlayback.h"
#include "app/QtAudioPlayer.h"
#include "support/Fakes.h"
#include "support/Files.h"
#include "support/Mp3Bytes.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

class AudioPlayer : public ::testing::Test {
protected:
    // Returns the result of writeAll, which the tests use as the path of the new file.
    QString write(const QString& name, const QByteArray& bytes) {
        return writeAll(dir.filePath(name), bytes);
    }
    // GoogleTest builds a new fixture for each test, so neither files nor recorded boxes carry
    // over from one test to the next.
    QTemporaryDir dir;
    ScriptedPrompter prompter;
};

TEST_F(AudioPlayer, LengthOfAnMp3WithoutXingHeaderComesFromItsFrames) {
    const QString path = write(QStringLiteral("silence.mp3"), silent128kMp3Frames(100));
    // A frame holds 1152 samples, about 26 ms at 44100 Hz, so the tolerance of 60 ms is a little
    // over two frames. Multiplying before dividing keeps the milliseconds in integer arithmetic.
    const qint64 expected = 100 * 1152 * 1000 / 44100;  // 2612 ms
    EXPECT_NEAR(QtAudioPlayer::mp3LengthMs(path), expected, 60);

    QtAudioPlayer player(prompter);
    ASSERT_TRUE(player.open(path));
    EXPECT_TRUE(player.isOpen());
    EXPECT_NEAR(player.lengthMs(), expected, 60);
    EXPECT_LE(player.positionMs(), player.lengthMs());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(AudioPlayer, EveryOperationIsSafeWithOrWithoutASoundCard) {
    const QString path = write(QStringLiteral("silence.mp3"), silent128kMp3Frames(40));
    QtAudioPlayer player(prompter);
    ASSERT_TRUE(player.open(path));
    player.play();
    // Anything play() left to the event loop gets its turn before the pause.
    QCoreApplication::processEvents();
    player.pause();
    player.resume();
    // Forty frames last about 1044 ms, so 500 lies inside the file, while -20 lies before its
    // start.
    player.playFrom(500);
    player.playFrom(-20);
    QCoreApplication::processEvents();
    EXPECT_LE(player.positionMs(), player.lengthMs());
    player.stop();
    player.close();
    EXPECT_FALSE(player.isOpen());
    EXPECT_EQ(player.lengthMs(), 0);
    EXPECT_EQ(player.positionMs(), 0);
    // Nothing open: every call is ignored.
    player.play();
    player.playFrom(100);
    player.pause();
    player.stop();
    EXPECT_EQ(player.positionMs(), 0);
}

TEST_F(AudioPlayer, MissingFileIsReportedAndHasNoLength) {
    QtAudioPlayer player(prompter);
    const QString path = dir.filePath(QStringLiteral("gone.mp3"));
    EXPECT_FALSE(player.open(path));
    EXPECT_FALSE(player.isOpen());
    EXPECT_EQ(player.lengthMs(), 0);
    EXPECT_EQ(player.positionMs(), 0);
    // An ASSERT, because shown[0] is read next and must exist.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.contains(path));
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Error);
}

TEST_F(AudioPlayer, FileThatIsNoMp3IsReported) {
    QtAudioPlayer player(prompter);
    // The name ends in .mp3 but the content is text, so the refusal has to come from the content.
    const QString path = write(QStringLiteral("notes.mp3"), QByteArray("just some text\n"));
    EXPECT_FALSE(player.open(path));
    EXPECT_EQ(player.lengthMs(), 0);
    EXPECT_EQ(prompter.shown.size(), 1u);
    // The static function answers -1 for a file it cannot measure, whereas a player with nothing
    // open has length 0.
    EXPECT_EQ(QtAudioPlayer::mp3LengthMs(path), -1);
}

TEST_F(AudioPlayer, OpeningAnotherFileClosesTheFirst) {
    const QString a = write(QStringLiteral("a.mp3"), silent128kMp3Frames(100));
    const QString b = write(QStringLiteral("b.mp3"), silent128kMp3Frames(50));
    QtAudioPlayer player(prompter);
    ASSERT_TRUE(player.open(a));
    ASSERT_TRUE(player.open(b));
    // 50 frames give 1306 ms against 2612 ms for the first file, so a length left over from `a`
    // would fall far outside the tolerance.
    EXPECT_NEAR(player.lengthMs(), 50 * 1152 * 1000 / 44100, 60);
    // A failed open does not fall back to `b`: the player ends up closed.
    EXPECT_FALSE(player.open(dir.filePath(QStringLiteral("gone.mp3"))));
    EXPECT_FALSE(player.isOpen());
}

TEST_F(AudioPlayer, TheAudioModuleOfThisBuildIsFoundAndMakesPlayers) {
    const QString path = QtAudioPlayer::installedModule();
    ASSERT_FALSE(path.isEmpty());
    QString error;
    const CreateMediaPlayback create = QtAudioPlayer::loadAudioModule(path, &error);
    ASSERT_NE(create, nullptr) << error.toStdString();
    // The caller owns what the factory returns; the unique_ptr deletes it at the end of the test.
    const std::unique_ptr<MediaPlayback> playback(create());
    ASSERT_NE(playback, nullptr);
    EXPECT_FALSE(playback->failed());
    EXPECT_EQ(playback->positionMs(), 0);
}

TEST_F(AudioPlayer, AModuleThatCannotBeLoadedSaysWhy) {
    const QString text = write(QStringLiteral("libzarvo_audio.so"), QByteArray("no library\n"));
    struct Case {
        const char* name;
        QString path;
        QString inReason;  // a part of the reason given
    };
    // Three ways to fail: an empty path, whose reason must name the module file looked for, a path
    // in a folder that was never made, and an existing file that is not a library.
    const Case cases[] = {
        {"no module found", QString(), QString::fromLatin1(kAudioModuleFile)},
        {"no such file", dir.filePath(QStringLiteral("gone/libzarvo_audio.so")),
         QStringLiteral("gone")},
        {"a file that is no library", text, text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_EQ(QtAudioPlayer::loadAudioModule(c.path, &error), nullptr);
        EXPECT_TRUE(error.contains(c.inReason)) << error.toStdString();
    }
}

TEST_F(AudioPlayer, AModuleThatCannotBeLoadedIsNamedInTheBoxAndInTheStatusText) {
    const QString mp3 = write(QStringLiteral("silence.mp3"), silent128kMp3Frames(40));
    const QString module = dir.filePath(QStringLiteral("gone/libzarvo_audio.so"));
    QtAudioPlayer player(prompter, module);
    // The constructor does not report the bad path; the cause is known only after an open has
    // tried the module.
    EXPECT_TRUE(player.unavailable().isEmpty()) << "nothing was tried yet";
    EXPECT_FALSE(player.open(mp3));
    EXPECT_FALSE(player.isOpen());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("无法加载声音模块:\n")));
    EXPECT_TRUE(prompter.shown[0].text.contains(module)) << prompter.shown[0].text.toStdString();
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Error);
    const QString why = player.unavailable();
    EXPECT_TRUE(why.startsWith(QStringLiteral("无法加载声音模块，不能试听: ")))
        << why.toStdString();
    EXPECT_TRUE(why.contains(module)) << why.toStdString();
    // The next file meets the same module: the same box, the same cause.
    EXPECT_FALSE(player.open(mp3));
    EXPECT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(player.unavailable(), why);
}

TEST_F(AudioPlayer, TheModuleOfThisBuildLeavesNothingUnavailable) {
    ASSERT_FALSE(QtAudioPlayer::installedModule().isEmpty());
    QtAudioPlayer player(prompter);
    // The open has to come first: the text is also empty before anything was tried, so checking it
    // earlier would prove nothing.
    ASSERT_TRUE(player.open(write(QStringLiteral("silence.mp3"), silent128kMp3Frames(40))));
    EXPECT_TRUE(player.unavailable().isEmpty()) << player.unavailable().toStdString();
}

}  // namespace
}  // namespace zarvo::test
