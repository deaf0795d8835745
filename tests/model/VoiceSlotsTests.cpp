/*
 * Checks the fixed table of nine voice slots and the captions held for them. Slots are numbered
 * with the notice voice last, at 8, while the write order puts it first, so the conversions in
 * both directions are tested, along with which changes are announced by signal.
 */
#include "model/VoiceSlots.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

TEST(VoiceSlots, LabelsAndButtonsFollowTheSlotTable) {
    // Spelled out again here, so that a changed or reordered id or label fails the test.
    const std::array<int, 9> ids = {1017, 1076, 1031, 1049, 1052, 1022, 1024, 1028, 1037};
    const QStringList labels = {"语音1", "语音2", "语音3", "语音4", "语音5",
                                "语音6", "语音7", "语音8", "提示音"};
    for (int i = 0; i < VoiceSlots::kCount; ++i) {
        EXPECT_EQ(VoiceSlots::kButtonIds[i], ids[i]) << i;
        EXPECT_EQ(VoiceSlots::label(i), labels[i]) << i;
        EXPECT_EQ(VoiceSlots::indexOfButton(ids[i]), i) << i;
    }
    EXPECT_EQ(VoiceSlots::kNotice, 8);
    EXPECT_EQ(VoiceSlots::indexOfButton(1006), -1);
    EXPECT_EQ(VoiceSlots::label(9), QString());
}

TEST(VoiceSlots, WriteOrderPutsTheNoticeVoiceFirst) {
    VoiceSlots s;
    for (int i = 0; i < VoiceSlots::kCount; ++i)
        s.setCaption(i, QStringLiteral("/v/%1.mp3").arg(i));
    EXPECT_EQ(s.inWriteOrder(),
              QStringList({"/v/8.mp3", "/v/0.mp3", "/v/1.mp3", "/v/2.mp3", "/v/3.mp3", "/v/4.mp3",
                           "/v/5.mp3", "/v/6.mp3", "/v/7.mp3"}));
    EXPECT_EQ(VoiceSlots::labelsInWriteOrder(),
              QStringList({"提示音", "语音1", "语音2", "语音3", "语音4", "语音5", "语音6", "语音7",
                           "语音8"}));

    VoiceSlots t;
    // The way back: entry 0 returns to slot 8, and entry n to slot n - 1.
    t.setFromWriteOrder(s.inWriteOrder());
    for (int i = 0; i < VoiceSlots::kCount; ++i) EXPECT_EQ(t.caption(i), s.caption(i)) << i;
}

TEST(VoiceSlots, ClearEmptiesEverySlotIncludingTheNoticeVoice) {
    VoiceSlots s;
    EXPECT_FALSE(s.anyFilled());
    s.setCaption(VoiceSlots::kNotice, QStringLiteral("/v/notice.mp3"));
    s.setCaption(3, QStringLiteral("/v/4.mp3"));
    EXPECT_TRUE(s.anyFilled());

    // Attached after filling, so the signals counted are those sent by clear().
    QSignalSpy spy(&s, &VoiceSlots::captionChanged);
    s.clear();
    EXPECT_FALSE(s.anyFilled());
    for (int i = 0; i < VoiceSlots::kCount; ++i) EXPECT_TRUE(s.caption(i).isEmpty()) << i;
    // Only the two slots that changed are announced.
    ASSERT_EQ(spy.count(), 2);
    // Announced in index order, although the notice voice was filled first.
    EXPECT_EQ(spy[0][0].toInt(), 3);
    EXPECT_EQ(spy[1][0].toInt(), VoiceSlots::kNotice);
}

}  // namespace
}  // namespace zarvo
