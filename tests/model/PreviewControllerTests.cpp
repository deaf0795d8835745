/*
 * Drives the preview of voice files with a fake player and checks what the window would show:
 * status text, buttons, trackbar and timer period. A slot is loaded first, then play() opens its
 * file and starts the timer, whose ticks follow the position and notice the end. Pausing,
 * skipping, seeking, stopping and closing act on that same player. The fake records its calls in
 * order, so the tests pin both the sequence sent to the player and the state left behind. A timer
 * period of 0 goes with a preview that needs no ticks.
 */
#include "model/PreviewController.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using Buttons = PreviewController::Buttons;

constexpr Buttons kNone{};
constexpr Buttons kPlayOnly{.play = true};
constexpr Buttons kPlaying{.pause = true, .stop = true, .forward = true, .backward = true};
constexpr Buttons kPaused{.play = true, .stop = true};

const QString kFile = QStringLiteral("/music/门铃.mp3");

// The preview is built from the player and the slots, so these are declared before it and outlive
// it. The underscore in slots_ avoids the Qt macro named slots.
class PreviewTest : public ::testing::Test {
protected:
    test::FakeAudioPlayer player;
    VoiceSlots slots_;
    PreviewController preview{player, slots_};

    // A slot holding kFile is clicked, then Play; the track is 50 s long.
    void startPlaying(qint64 length = 50000) {
        // The length has to be set before play(), which takes the trackbar's maximum from it. The
        // calls are cleared at the end, so a test sees only what it causes itself.
        player.length = length;
        slots_.setCaption(2, kFile);
        preview.LoadSlotIntoPreview(2);
        preview.play();
        player.calls.clear();
    }
};

TEST_F(PreviewTest, WindowOpensIdle) {
    EXPECT_EQ(preview.statusText(), QStringLiteral("待命"));
    EXPECT_EQ(preview.buttons(), kNone);
    EXPECT_FALSE(preview.trackbarEnabled());
    EXPECT_EQ(preview.timerPeriodMs(), 0);
    EXPECT_EQ(preview.cursorId(), 134);
}

TEST_F(PreviewTest, ClickOnAFilledSlotLoadsIt) {
    slots_.setCaption(0, kFile);
    preview.LoadSlotIntoPreview(0);
    EXPECT_EQ(preview.currentFile(), kFile);
    EXPECT_EQ(preview.statusText(), kFile);
    EXPECT_EQ(preview.buttons(), kPlayOnly);
    EXPECT_EQ(preview.timerPeriodMs(), 0);
    EXPECT_EQ(preview.trackbarPosition(), 0);
}

TEST_F(PreviewTest, ClickOnAnEmptySlotClosesThePlayerAndSaysNoVoice) {
    startPlaying();
    // Slot 5 was never filled. Loading it ends the running track for good: the player is closed,
    // not just stopped.
    preview.LoadSlotIntoPreview(5);
    EXPECT_EQ(preview.statusText(), QStringLiteral("无语音文件"));
    EXPECT_EQ(preview.buttons(), kNone);
    EXPECT_EQ(preview.timerPeriodMs(), 0);
    EXPECT_FALSE(player.isOpen());
    EXPECT_EQ(player.calls, QStringList({"stop", "close"}));
    // The file of the last filled slot stays current.
    EXPECT_EQ(preview.currentFile(), kFile);
}

TEST_F(PreviewTest, PlayStartsANewTrack) {
    player.length = 50000;
    slots_.setCaption(1, kFile);
    preview.LoadSlotIntoPreview(1);
    player.calls.clear();
    preview.play();
    EXPECT_EQ(player.calls, QStringList({"open:" + kFile, "play"}));
    EXPECT_EQ(preview.statusText(), QStringLiteral("播放") + kFile);
    EXPECT_EQ(preview.playingPath(), kFile);
    EXPECT_EQ(preview.buttons(), kPlaying);
    EXPECT_TRUE(preview.trackbarEnabled());
    // The maximum is the track's length in milliseconds, so trackbar positions are times as well.
    EXPECT_EQ(preview.trackbarMaximum(), 50000);
    EXPECT_EQ(preview.trackbarPosition(), 0);
    EXPECT_EQ(preview.timerPeriodMs(), 10);
    EXPECT_TRUE(preview.isOpen());
}

TEST_F(PreviewTest, TickFollowsThePosition) {
    startPlaying();
    // The fake does not advance by itself; a test moves the position and then calls tick() by
    // hand.
    player.position = 1234;
    preview.tick();
    EXPECT_EQ(preview.trackbarPosition(), 1234);
    EXPECT_EQ(preview.buttons(), kPlaying);
    EXPECT_EQ(preview.timerPeriodMs(), 10);
}

// One skip: where the track stands, which way to go and the position expected afterwards.
struct SkipCase {
    const char* name;
    qint64 position;
    qint64 length;
    bool forward;
    qint64 expected;
};

class PreviewSkipTest : public PreviewTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(PreviewSkipTest, SkipsATenthOfTheRemainingOrElapsedTime) {
    const SkipCase& c = GetParam();
    startPlaying(c.length);
    player.position = c.position;
    c.forward ? preview.forward() : preview.backward();
    // A skip pauses first and then plays from the new position; the file is not opened again.
    EXPECT_EQ(player.calls, QStringList({"pause", QStringLiteral("playFrom:%1").arg(c.expected)}));
    EXPECT_EQ(preview.timerPeriodMs(), 10);
}

// Forward adds a tenth of what remains: at 49980 of 50000 that is 20 / 10 = 2, giving 49982.
// Backward takes off a tenth of what has elapsed: 45000 - 4500 = 40500. The division truncates, so
// with less than 10 ms to divide the position stays put, as at 49991 and at 9.
INSTANTIATE_TEST_SUITE_P(Table, PreviewSkipTest,
                         ::testing::Values(SkipCase{"ForwardFromStart", 0, 50000, true, 5000},
                                           SkipCase{"ForwardTruncates", 49991, 50000, true, 49991},
                                           SkipCase{"ForwardNearEnd", 49980, 50000, true, 49982},
                                           SkipCase{"BackwardAt45s", 45000, 50000, false, 40500},
                                           SkipCase{"BackwardAt9ms", 9, 50000, false, 9},
                                           SkipCase{"BackwardAt19ms", 19, 50000, false, 18}),
                         [](const auto& info) { return std::string(info.param.name); });

// One click on the trackbar: its x, the control's left and right edges, the track's length and the
// expected position.
struct SeekCase {
    const char* name;
    int x, left, right;
    qint64 length;
    qint64 expected;
};

class PreviewSeekTest : public PreviewTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(PreviewSeekTest, MapsTheWholeControlWidthWithoutClamping) {
    const SeekCase& c = GetParam();
    startPlaying(c.length);
    preview.seek(c.x, c.left, c.right);
    EXPECT_EQ(player.calls, QStringList({"pause", QStringLiteral("playFrom:%1").arg(c.expected)}));
    // The trackbar takes the computed position at once, without waiting for a tick.
    EXPECT_EQ(preview.trackbarPosition(), c.expected);
    // A seek leaves the timer at 100 ms, where play and skip use 10.
    EXPECT_EQ(preview.timerPeriodMs(), 100);
}

// The position is (x - left) * length / (right - left): for Middle 100 * 50000 / 200 = 25000. A
// click 10 px left of the control gives -2500, and one beyond the right edge exceeds the length.
// In the long track the product is 3600000000, more than a signed 32-bit integer holds.
INSTANTIATE_TEST_SUITE_P(
    Table, PreviewSeekTest,
    ::testing::Values(SeekCase{"Middle", 200, 100, 300, 50000, 25000},
                      SeekCase{"LeftOfControl", 90, 100, 300, 50000, -2500},
                      SeekCase{"RightOfControl", 310, 100, 300, 50000, 52500},
                      SeekCase{"TruncatesTowardZero", 101, 100, 103, 10, 3},
                      SeekCase{"NegativeTruncatesTowardZero", 99, 100, 103, 10, -3},
                      // 3 600 000 ms x 1000 px would overflow 32 bits if multiplied there.
                      SeekCase{"LongTrackWideControl", 1100, 100, 2100, 3600000, 1800000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewTest, PauseThenPlayResumes) {
    startPlaying();
    preview.pause();
    EXPECT_EQ(player.calls, QStringList({"pause"}));
    EXPECT_EQ(preview.statusText(), QStringLiteral("暂停"));
    EXPECT_EQ(preview.buttons(), kPaused);
    EXPECT_EQ(preview.timerPeriodMs(), 0);
    EXPECT_TRUE(preview.isPaused());

    preview.play();
    // Play after a pause resumes the open track; opening the file again would lose the position.
    EXPECT_EQ(player.calls, QStringList({"pause", "resume"}));
    EXPECT_EQ(preview.statusText(), QStringLiteral("继续播放\"") + kFile + QStringLiteral("\"..."));
    EXPECT_EQ(preview.buttons(), kPlaying);
    EXPECT_EQ(preview.timerPeriodMs(), 10);
    EXPECT_TRUE(preview.isPaused());  // stays set while the resumed track plays on
}

TEST_F(PreviewTest, PauseResumeEndThenPlayStartsFromTheBeginning) {
    startPlaying();
    player.position = 20000;
    preview.pause();
    preview.play();
    // Reaching the full length is what the next tick takes as the end.
    player.position = 50000;
    preview.tick();
    // Ended.
    EXPECT_EQ(preview.buttons(), kPlayOnly);
    EXPECT_FALSE(preview.trackbarEnabled());
    EXPECT_EQ(preview.trackbarPosition(), 0);
    EXPECT_EQ(preview.timerPeriodMs(), 0);
    // The paused flag outlived the resume, so the end has to clear it. Otherwise the next play
    // would try to resume a finished track instead of starting over.
    EXPECT_FALSE(preview.isPaused());
    EXPECT_EQ(player.calls.last(), QStringLiteral("stop"));
    EXPECT_TRUE(player.isOpen());  // the instance stays until the next Play

    player.calls.clear();
    preview.play();
    // The finished instance is still open, so it is stopped and closed before the file is opened
    // again.
    EXPECT_EQ(player.calls, QStringList({"stop", "close", "open:" + kFile, "play"}));
    EXPECT_EQ(player.position, 0);
    EXPECT_EQ(preview.statusText(), QStringLiteral("播放") + kFile);
    EXPECT_EQ(preview.buttons(), kPlaying);
    EXPECT_TRUE(preview.trackbarEnabled());
}

// Stopping by hand resets the position like a natural end, but a natural end also disables the
// trackbar.
TEST_F(PreviewTest, StopKeepsTheTrackbarEnabled) {
    startPlaying();
    player.position = 3000;
    preview.tick();
    preview.stop();
    EXPECT_EQ(player.calls, QStringList({"stop"}));
    EXPECT_EQ(preview.statusText(), QStringLiteral("停止"));
    EXPECT_EQ(preview.buttons(), kPlayOnly);
    EXPECT_TRUE(preview.trackbarEnabled());
    EXPECT_EQ(preview.trackbarPosition(), 0);
    EXPECT_EQ(preview.timerPeriodMs(), 0);
}

TEST_F(PreviewTest, UnplayableFileEndsAtTheFirstTick) {
    player.openSucceeds = false;
    player.length = 50000;
    slots_.setCaption(0, QStringLiteral("/gone/x.mp3"));
    preview.LoadSlotIntoPreview(0);
    preview.play();
    // The fake was given a length of 50000, but nothing was opened, so the maximum is 0. Position
    // 0 already counts as the end at the first tick.
    EXPECT_EQ(preview.trackbarMaximum(), 0);
    preview.tick();
    EXPECT_EQ(preview.buttons(), kPlayOnly);
    EXPECT_FALSE(preview.trackbarEnabled());
    EXPECT_EQ(preview.timerPeriodMs(), 0);
}

TEST_F(PreviewTest, APlayerThatCannotPlayAnythingSaysWhyInTheStatus) {
    const QString why = QStringLiteral("无法加载声音模块，不能试听: no such file");
    player.openSucceeds = false;
    player.unavailableReason = why;
    slots_.setCaption(0, kFile);
    preview.LoadSlotIntoPreview(0);
    preview.play();
    // The reason replaces the usual playing text, which would claim a playback that cannot happen.
    EXPECT_EQ(preview.statusText(), why);
    // The track ends at the first tick; the cause stays in the status row.
    preview.tick();
    EXPECT_EQ(preview.buttons(), kPlayOnly);
    EXPECT_EQ(preview.statusText(), why);
}

TEST_F(PreviewTest, ClosePreviewWhilePlaying) {
    startPlaying();
    preview.ClosePreview();
    // The player is resumed between the stop and the close; the order is part of what is pinned
    // here.
    EXPECT_EQ(player.calls, QStringList({"stop", "resume", "close"}));
    EXPECT_EQ(preview.statusText(), QStringLiteral("停止"));
    EXPECT_EQ(preview.buttons(), kNone);
    EXPECT_EQ(preview.timerPeriodMs(), 0);
    EXPECT_FALSE(preview.isOpen());
    EXPECT_EQ(preview.cursorId(), 134);
    EXPECT_TRUE(preview.trackbarEnabled());  // left as it was
}

TEST_F(PreviewTest, SeekAfterClosePreviewEndsAtTheNextTick) {
    startPlaying();
    preview.ClosePreview();
    // Half of a length of 0 is 0, so the seek puts the trackbar at the start instead of failing.
    // The tick after it sees the end, which restores the play button.
    preview.seek(200, 100, 300);
    EXPECT_EQ(preview.trackbarPosition(), 0);  // length reads 0 without an instance
    preview.tick();
    EXPECT_EQ(preview.buttons(), kPlayOnly);
    EXPECT_FALSE(preview.trackbarEnabled());
}

TEST_F(PreviewTest, DeleteMp3OnTheLoadedSlotClosesThePreview) {
    startPlaying();
    // Slot 2 is the one startPlaying() loaded, so emptying it also has to end the playback of its
    // file.
    preview.deleteMp3(2);
    EXPECT_TRUE(slots_.caption(2).isEmpty());
    EXPECT_FALSE(player.isOpen());
    EXPECT_EQ(preview.buttons(), kNone);
    EXPECT_EQ(preview.statusText(), QStringLiteral("停止"));
}

TEST_F(PreviewTest, DeleteMp3OnAnotherSlotOnlyEmptiesIt) {
    startPlaying();
    slots_.setCaption(VoiceSlots::kNotice, QStringLiteral("/music/other.mp3"));
    preview.deleteMp3(VoiceSlots::kNotice);
    EXPECT_TRUE(slots_.caption(VoiceSlots::kNotice).isEmpty());
    EXPECT_EQ(slots_.caption(2), kFile);
    EXPECT_TRUE(player.isOpen());
    // Deleting from a slot that is not loaded sends nothing to the player, so the running track is
    // not disturbed.
    EXPECT_TRUE(player.calls.isEmpty());
    EXPECT_EQ(preview.buttons(), kPlaying);
}

// The extension is compared with its case: a caption ending in .MP3 is not taken as deletable and
// stays.
TEST_F(PreviewTest, DeleteMp3NeedsTheExactExtension) {
    slots_.setCaption(4, QStringLiteral("/music/LOUD.MP3"));
    preview.deleteMp3(4);
    EXPECT_EQ(slots_.caption(4), QStringLiteral("/music/LOUD.MP3"));
}

TEST_F(PreviewTest, ChosenFileBecomesCaptionAndIsReadyToPlay) {
    startPlaying();
    const QString chosen = QStringLiteral("/music/新.mp3");
    // Choosing a file for slot 6 while slot 2 is playing closes the player and loads the new file,
    // but does not start it.
    preview.fileChosen(6, chosen);
    EXPECT_EQ(slots_.caption(6), chosen);
    EXPECT_EQ(preview.currentFile(), chosen);
    EXPECT_FALSE(player.isOpen());
    EXPECT_EQ(preview.buttons(), kPlayOnly);
    EXPECT_EQ(preview.statusText(), chosen);
    EXPECT_EQ(preview.trackbarPosition(), 0);
    EXPECT_EQ(preview.timerPeriodMs(), 0);
    // Play plays the chosen file, not the one played before.
    preview.play();
    EXPECT_EQ(preview.playingPath(), chosen);
    EXPECT_EQ(preview.buttons(), kPlaying);
}

TEST_F(PreviewTest, CancelledDialogLeavesTheSlotLoaded) {
    slots_.setCaption(6, kFile);
    preview.LoadSlotIntoPreview(6);  // first click of the double click
    // An empty name is what a cancelled dialog hands over. It must not empty the slot or undo the
    // load made by the first click.
    preview.fileChosen(6, QString());
    EXPECT_EQ(slots_.caption(6), kFile);
    EXPECT_EQ(preview.currentFile(), kFile);
    EXPECT_EQ(preview.buttons(), kPlayOnly);
}

}  // namespace
}  // namespace zarvo
