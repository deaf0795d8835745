#include "common/PrintableText.h"

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

const QString kBad = QString(QChar::ReplacementCharacter);

// What a USB device may send as its strings: escape sequences that set a terminal's title or
// clear its screen, line breaks that forge log lines, bidirectional overrides.
TEST(PrintableText, ControlAndFormatCharactersAreReplaced) {
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("STMicroelectronics"), QStringLiteral("STMicroelectronics")},
        {QStringLiteral("语音主机 V2"), QStringLiteral("语音主机 V2")},
        {QStringLiteral("\x1b]0;owned\x07Host"), kBad + "]0;owned" + kBad + "Host"},
        {QStringLiteral("\x1b[2J\x1b[H"), kBad + "[2J" + kBad + "[H"},
        {QStringLiteral("a\r\nb\tc"), "a" + kBad + kBad + "b" + kBad + "c"},
        {QStringLiteral("x\u009b31m\u007f"), "x" + kBad + "31m" + kBad},  // C1 CSI, DEL
        {QStringLiteral("abc\u202edcba"), "abc" + kBad + "dcba"},         // right-to-left override
        {QStringLiteral("a\u2028b"), "a" + kBad + "b"},                   // line separator
        {QStringLiteral("\U0001F600ok"), QStringLiteral("\U0001F600ok")},       // a pair is kept whole
        {QString(QChar(0xD800)) + "z", kBad + "z"},                 // a lone surrogate
        {QString(QChar(u'\0')) + "z", kBad + "z"},
    };
    for (const auto& [in, expected] : cases) {
        EXPECT_EQ(printableText(in), expected) << in.toStdString();
    }
}

TEST(PrintableText, CutToTheUsbStringLimitNeverInsideAPair) {
    EXPECT_EQ(kUsbStringLimit, 126);
    EXPECT_EQ(printableText(QString(5000, QLatin1Char('A'))), QString(126, QLatin1Char('A')));
    EXPECT_EQ(printableText(QString(126, QLatin1Char('A'))).size(), 126);
    // 125 units, then a pair that would end at 127: cut before it.
    const QString pair = QStringLiteral("\U0001F600");
    EXPECT_EQ(printableText(QString(125, QLatin1Char('A')) + pair + "B"),
              QString(125, QLatin1Char('A')));
    EXPECT_EQ(printableText(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
}

}  // namespace
