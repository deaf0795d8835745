/*
 * Pins how the parameters are read from the settings, checked as four edit texts and written back.
 * read gives defaults for absent values but takes stored ones without a range check, so limits are
 * enforced in check, which reports the first bad text and its control. write stores eight values
 * in a fixed order. MemorySettings keeps them in values and logs the order in writeOrder, both
 * under section and key joined by a slash.
 */
#include "model/SystemParameters.h"

#include "common/SettingsKeys.h"
#include "support/Fakes.h"

#include <QTime>

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

TEST(SystemParameters, FreshProfileGivesTheDefaults) {
    MemorySettings s;
    const SystemParameters p = SystemParameters::read(s);
    EXPECT_EQ(p.volume, 9);
    EXPECT_EQ(p.dwell, 30);
    EXPECT_EQ(p.autoCancel, 60);
    EXPECT_EQ(p.cycleCount, 8);
    EXPECT_EQ(p.playbackKind, 0);
    EXPECT_TRUE(p.timeValid());
    // The time defaults to now; around midnight the hour may have turned meanwhile.
    const int now = QTime::currentTime().hour();
    // If read ran at 23:59 and the clock is now past midnight, hour is 23 and now is 0; (23 + 1) %
    // 24 gives 0 and the test still passes.
    EXPECT_TRUE(p.hour == now || (p.hour + 1) % 24 == now) << p.hour;
    // Reading must not store the defaults it hands out.
    EXPECT_TRUE(s.writeOrder.isEmpty());
}

// Zero is below the least dwell and cycle count that check accepts, yet read returns it as stored.
// An hour of -1 comes back too and makes timeValid false.
TEST(SystemParameters, StoredValuesAreReadUnchanged) {
    MemorySettings s;
    s.writeInt(keys::kScreen, keys::kPause, 0);
    s.writeInt(keys::kScreen, keys::kNum, 0);
    s.writeInt(keys::kScreen, keys::kVoice, 1);
    s.writeInt(keys::kScreen, keys::kHour, -1);
    const SystemParameters p = SystemParameters::read(s);
    EXPECT_EQ(p.dwell, 0);
    EXPECT_EQ(p.cycleCount, 0);
    EXPECT_EQ(p.playbackKind, 1);
    EXPECT_FALSE(p.timeValid());
}

// The texts stand in the order volume, dwell, autoCancel, cycleCount, and field is the index of
// the one refused.
struct CheckCase {
    std::array<const char*, 4> texts;
    int field;  // -1: accepted
    const char* message;
};
class Check : public ::testing::TestWithParam<CheckCase> {};
TEST_P(Check, FirstFailingEditInOrder) {
    const CheckCase& c = GetParam();
    SystemParameters p;
    const std::array<QString, 4> texts{QString::fromUtf8(c.texts[0]), QString::fromUtf8(c.texts[1]),
                                       QString::fromUtf8(c.texts[2]),
                                       QString::fromUtf8(c.texts[3])};
    const auto failure = p.check(texts);
    if (c.field < 0) {
        EXPECT_FALSE(failure);
        // Accepted texts may have blanks around them: " 7 " is taken over as 7.
        EXPECT_EQ(p.volume, texts[0].trimmed().toInt());
        EXPECT_EQ(p.dwell, texts[1].trimmed().toInt());
        EXPECT_EQ(p.autoCancel, texts[2].trimmed().toInt());
        EXPECT_EQ(p.cycleCount, texts[3].trimmed().toInt());
        return;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->field, c.field);
    // The four edits have consecutive control ids, 1058 to 1061, in the order of the texts;
    // reordering the fields would send the user to the wrong edit.
    EXPECT_EQ(failure->controlId, 1058 + c.field);
    EXPECT_EQ(failure->message, QString::fromUtf8(c.message));
    EXPECT_EQ(p.volume, 5);  // nothing taken over
}
// The accepted cases sit on limits, such as 0, 254, 1200 and 16. Where two texts are bad, the
// earlier field is reported, as with "" and "x". "-1" is an integer out of range, while "1.5" is
// no integer, so their messages differ.
INSTANTIATE_TEST_SUITE_P(
    SystemParameters, Check,
    ::testing::Values(
        CheckCase{{"10", "30", "60", "8"}, 0, "Please enter an integer between 0 and 9."},
        CheckCase{{"9", "0", "60", "8"}, 1, "Please enter an integer between 1 and 254."},
        CheckCase{{"9", "255", "60", "8"}, 1, "Please enter an integer between 1 and 254."},
        CheckCase{{"0", "254", "1200", "16"}, -1, ""},
        CheckCase{{"9", "30", "1201", "8"}, 2, "Please enter an integer between 0 and 1200."},
        CheckCase{{"9", "30", "60", "abc"}, 3, "Please enter an integer."},
        CheckCase{{"9", "30", "60", "17"}, 3, "Please enter an integer between 1 and 16."},
        CheckCase{{"", "x", "60", "8"}, 0, "Please enter an integer."},
        CheckCase{{"-1", "x", "60", "8"}, 0, "Please enter an integer between 0 and 9."},
        CheckCase{{"5", "1.5", "60", "8"}, 1, "Please enter an integer."},
        CheckCase{{" 7 ", "30", "60", "1"}, -1, ""}));

TEST(SystemParameters, WriteOrderAndInvalidTime) {
    MemorySettings s;
    SystemParameters p;
    p.volume = 3;
    p.dwell = 40;
    p.autoCancel = 500;
    p.cycleCount = 2;
    p.hour = 7;
    p.minute = 8;
    p.second = 9;
    p.playbackKind = 1;
    p.write(s);
    // TIME holds autoCancel and PAUSE the dwell, as the values 500 and 40 show; the clock goes
    // into HOUR, MINUTE and SECOND.
    EXPECT_EQ(s.writeOrder, QStringList({"双面语音屏/SOUND", "双面语音屏/TIME", "双面语音屏/PAUSE",
                                         "双面语音屏/NUM", "双面语音屏/HOUR", "双面语音屏/MINUTE",
                                         "双面语音屏/SECOND", "双面语音屏/VOICE"}));
    EXPECT_EQ(s.values.value("双面语音屏/SOUND").toInt(), 3);
    EXPECT_EQ(s.values.value("双面语音屏/TIME").toInt(), 500);
    EXPECT_EQ(s.values.value("双面语音屏/PAUSE").toInt(), 40);
    EXPECT_EQ(s.values.value("双面语音屏/NUM").toInt(), 2);
    EXPECT_EQ(s.values.value("双面语音屏/HOUR").toInt(), 7);
    EXPECT_EQ(s.values.value("双面语音屏/VOICE").toInt(), 1);

    // One invalid part spoils the whole time: hour 7 and second 9 are still set, but -1 is stored
    // for all three, so no half-valid time reaches the settings.
    p.minute = -1;
    p.write(s);
    EXPECT_EQ(s.values.value("双面语音屏/HOUR").toInt(), -1);
    EXPECT_EQ(s.values.value("双面语音屏/MINUTE").toInt(), -1);
    EXPECT_EQ(s.values.value("双面语音屏/SECOND").toInt(), -1);
}

}  // namespace
}  // namespace zarvo::test
