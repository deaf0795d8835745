#include "model/GridRules.h"

#include <gtest/gtest.h>

using namespace zarvo;

TEST(GridRules, DisplayTextIsCountedInGbkBytes) {
    struct Case {
        QString text;
        bool accepted;
    };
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
        QString message = QStringLiteral("untouched");
        EXPECT_EQ(acceptDisplayText(c.text, &message), c.accepted);
        EXPECT_EQ(message, c.accepted ? QStringLiteral("untouched")
                                      : QStringLiteral(
                                            "最多可以输入四个字符(字符为A～Z,0～9,空格的组合)!!"));
    }
    EXPECT_FALSE(acceptDisplayText(QStringLiteral("ABCDE"), nullptr));  // no message wanted
    EXPECT_EQ(kDisplayTextTitle, QStringLiteral("显示内容"));
}
