/*
 * Checks the way between the four parameter edits and the parameter values. The edits come in the
 * order sound, pause, time, num, which differs from the order of the struct's members. A check
 * reads the texts in that order, stops at the first one that fails and hands over values only when
 * all four pass.
 */
#include "model/ParameterFields.h"

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

struct CheckCase {
    std::array<const char*, 4> texts;
    int field;  // -1: accepted
    const char* message;
};
class Check : public ::testing::TestWithParam<CheckCase> {};
TEST_P(Check, FirstFailingEditInOrder) {
    const CheckCase& c = GetParam();
    // Starting from known values lets the failure branch see whether anything was written into p.
    SystemParameters p = ParameterFields::kDialogStart;
    const std::array<QString, 4> texts{QString::fromUtf8(c.texts[0]), QString::fromUtf8(c.texts[1]),
                                       QString::fromUtf8(c.texts[2]),
                                       QString::fromUtf8(c.texts[3])};
    const auto failure = ParameterFields::check(texts, p);
    if (c.field < 0) {
        EXPECT_FALSE(failure);
        EXPECT_EQ(p.sound, texts[0].trimmed().toInt());
        EXPECT_EQ(p.pause, texts[1].trimmed().toInt());
        EXPECT_EQ(p.time, texts[2].trimmed().toInt());
        EXPECT_EQ(p.num, texts[3].trimmed().toInt());
        return;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->field, c.field);
    // The control id follows from the edit's index: field 3 gives 1061.
    EXPECT_EQ(failure->controlId, 1058 + c.field);
    EXPECT_EQ(failure->message, QString::fromUtf8(c.message));
    // Sound is still the starting 5 even where its own text, such as "9", was valid and a later
    // edit failed.
    EXPECT_EQ(p.sound, 5);  // nothing taken over
}
// Both ends of the ranges are covered. Where two edits are bad, as in "" and "x", the first is
// reported. Text that is no integer gets a message without a range, and blanks around a number are
// ignored.
INSTANTIATE_TEST_SUITE_P(
    ParameterFields, Check,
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

// The positional values run sound, time, num, pause, voice, hour, minute, second; the three -1
// leave the display time invalid.
TEST(ParameterFields, DialogStartsFromItsOwnValues) {
    // Only the volume differs from the profile's defaults; the profile replaces them all.
    EXPECT_EQ(ParameterFields::kDialogStart, (SystemParameters{5, 60, 8, 30, 0, -1, -1, -1}));
    EXPECT_FALSE(ParameterFields::kDialogStart.timeValid());
}

TEST(ParameterFields, TextsFollowTheEditsOrder) {
    // Each value is its edit's position, so two swapped edits would show at once.
    const SystemParameters p{.sound = 1, .time = 3, .num = 4, .pause = 2};
    EXPECT_EQ(ParameterFields::texts(p), (std::array<QString, 4>{"1", "2", "3", "4"}));
    // In-range values survive the way through the edits unchanged.
    SystemParameters back = ParameterFields::kDialogStart;
    EXPECT_FALSE(ParameterFields::check(ParameterFields::texts(p), back));
    EXPECT_EQ(back.sound, 1);
    EXPECT_EQ(back.pause, 2);
    EXPECT_EQ(back.time, 3);
    EXPECT_EQ(back.num, 4);
}

}  // namespace
}  // namespace zarvo::test
