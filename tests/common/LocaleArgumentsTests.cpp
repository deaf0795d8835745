#include "common/LocaleArguments.h"

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

// The character set is given by name here, as nl_langinfo(CODESET) names it in such a locale;
// the test of zarvo-cli in a generated GB18030 locale is in cli_tests.
TEST(LocaleArguments, ArgumentsAreDecodedInTheLocalesCharacterSet) {
    const QByteArray gb = QByteArray::fromHex("d2bbc2a5b4f3ccfc");  // 一楼大厅 in GB18030
    const QByteArray utf8 = QStringLiteral("一楼大厅").toUtf8();
    struct Case {
        QByteArray bytes, codeset;
        QString expected;
    };
    const Case cases[] = {
        {gb, "GB18030", QStringLiteral("一楼大厅")},
        {gb, "gb18030", QStringLiteral("一楼大厅")},
        {QByteArray::fromHex("9439fc36"), "GB18030", QStringLiteral("\U0001F600")},  // 4 bytes
        {QByteArray("--home"), "GB18030", QStringLiteral("--home")},
        {QByteArray(), "GB18030", QString()},
        {utf8, "UTF-8", QStringLiteral("一楼大厅")},
        {utf8, "ANSI_X3.4-1968", QStringLiteral("一楼大厅")},  // the C locale: as Qt reads it
        {utf8, "", QStringLiteral("一楼大厅")},
        // Not GB18030 (a lead byte without its second): read as UTF-8, as before.
        {QByteArray("a\x81"), "GB18030", QString::fromUtf8("a\x81")},
        // A character set the decoders do not know: UTF-8.
        {utf8, "NO-SUCH-SET", QStringLiteral("一楼大厅")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString() + " " + c.codeset.toStdString());
        EXPECT_EQ(decodeArgument(c.bytes, c.codeset), c.expected);
    }
    // Without a locale set (the C locale) the list is what Qt makes of argv.
    char a0[] = "zarvo-cli";
    char a1[] = "show";
    QByteArray name = utf8;
    char* argv[] = {a0, a1, name.data()};
    EXPECT_EQ(localeArguments(3, argv),
              (QStringList{"zarvo-cli", "show", QStringLiteral("一楼大厅")}));
}

}  // namespace
