/*
 * Checks two input rules of the grid from tables of texts. acceptDisplayText takes a text of at
 * most four GBK bytes and explains a refusal through an optional message, while storedKey turns a
 * key into the form that is kept, or into an empty string when it refuses it.
 */
#include "model/GridRules.h"

#include <gtest/gtest.h>

using namespace zarvo;

TEST(GridRules, DisplayTextIsCountedInGbkBytes) {
    struct Case {
        QString text;
        bool accepted;
    };
    // Counting characters would pass "呼叫器" (three) and counting UTF-8 bytes would pass the lone
    // emoji (four), so these rows pin the count to GBK.
    const Case cases[] = {
        {QString(), true},
        {QStringLiteral("AB"), true},
        {QStringLiteral("A1 z"), true},                  // four bytes
        {QStringLiteral("ABCDE"), false},                // five letters
        {QStringLiteral("呼叫"), true},                  // two Chinese characters, four bytes
        {QStringLiteral("呼叫器"), false},               // six bytes
        {QStringLiteral("呼AB"), true},                  // 2 + 2
        {QStringLiteral("呼ABC"), false},                // 2 + 3
        {QString::fromUtf8("\xF0\x9F\x98\x80"), false},  // emoji: no GBK form
        {QString::fromUtf8("A\xF0\x9F\x98\x80"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Starts with a known text so that the check below shows an accepted text leaving the
        // caller's string alone; an empty start would not reveal a function that clears it.
        QString message = QStringLiteral("untouched");
        EXPECT_EQ(acceptDisplayText(c.text, &message), c.accepted);
        EXPECT_EQ(message, c.accepted ? QStringLiteral("untouched")
                                      : QStringLiteral(
                                            "最多可以输入四个字符(字符为A～Z,0～9,空格的组合)!!"));
    }
    // The message pointer may be null, and the refusal is still returned.
    EXPECT_FALSE(acceptDisplayText(QStringLiteral("ABCDE"), nullptr));  // no message wanted
    EXPECT_EQ(kDisplayTextTitle, QStringLiteral("显示内容"));
}

// The one rule of a key, which every check of a key applies: one hexadecimal digit, either
// case, stored upper case.
TEST(GridRules, AKeyIsOneHexadecimalDigitStoredUpperCase) {
    struct Case {
        QString text;
        // An empty key is itself refused, so its row looks the same as any other refusal.
        QString stored;  // empty: refused
    };
    const Case cases[] = {
        {QStringLiteral("1"), QStringLiteral("1")}, {QStringLiteral("9"), QStringLiteral("9")},
        {QStringLiteral("0"), QStringLiteral("0")}, {QStringLiteral("A"), QStringLiteral("A")},
        {QStringLiteral("F"), QStringLiteral("F")}, {QStringLiteral("c"), QStringLiteral("C")},
        {QStringLiteral("f"), QStringLiteral("F")}, {QString(), QString()},
        {QStringLiteral("G"), QString()},           {QStringLiteral("g"), QString()},
        {QStringLiteral("10"), QString()},          {QStringLiteral(" 1"), QString()},
        {QStringLiteral("1 "), QString()},          {QStringLiteral("-"), QString()},
        {QStringLiteral("Ａ"), QString()},  // a full-width letter
        {QStringLiteral("１"), QString()},  // a full-width digit
        {QStringLiteral("0x"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(storedKey(c.text), c.stored);
    }
    // Both cases give "C", so keys that differ only in case meet as one stored key.
    EXPECT_EQ(storedKey(QStringLiteral("c")), storedKey(QStringLiteral("C")));
    // The fault text quotes the key as it was given.
    EXPECT_EQ(keyFaultText(QStringLiteral("G")),
              QStringLiteral("键值\"G\"应为1位十六进制数字（0到9或A到F）"));
}
