/*
 * Table-driven checks of the rule that decides which configuration names can be used. A row of the
 * value list goes through unsafeConfigNameMessage and, unless its name is empty, through the
 * predicates, whose answers must fit the message. An acceptable name gives an empty message, a
 * reserved one gives a message that quotes the name, and a name that is not one path component
 * gives one fixed refusal.
 */
#include "model/ConfigNames.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

const QString kRefusal = QStringLiteral("文件名称不能包含 / \\ 或控制字符，也不能是 . 或 ..！");

struct NameCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters and digits.
    const char* label;
    QString name;
    bool acceptable;
    bool reserved = false;  // one path component, but a name the program uses itself
};

class ConfigNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ConfigNameTest, RefusesNamesThatAreNotOnePathComponent) {
    const NameCase& c = GetParam();
    // acceptable is looked at first, so reserved counts only when acceptable is false: "Database"
    // expects the message with its name in it, "a/b" expects kRefusal.
    const QString expected =
        c.acceptable ? QString()
        : c.reserved ? QStringLiteral("“%1”是程序自用的名称，请换一个名称！").arg(c.name)
                     : kRefusal;
    EXPECT_EQ(unsafeConfigNameMessage(c.name), expected);
    if (!c.name.isEmpty()) {
        // For a name such as "a/b" the answer of isReservedConfigName is left open, because the
        // refusal for the path component comes first.
        if (c.acceptable || c.reserved) {
            EXPECT_EQ(isReservedConfigName(c.name), c.reserved);
        }
        EXPECT_EQ(isSinglePathComponent(c.name), c.acceptable || c.reserved);
    }
}

// "a.locks" and "Database2" pass while ".locks" and "Database" do not, so containing a reserved
// name is not enough to be refused. QString(QChar(0)) is one character long and therefore not the
// empty name.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigNameTest,
    ::testing::Values(NameCase{"Chinese", QStringLiteral("一楼病房"), true},
                      NameCase{"WithSpace", QStringLiteral("配置 1"), true},
                      NameCase{"LeadingDot", QStringLiteral(".hidden"), false, true},
                      NameCase{"ThreeDots", QStringLiteral("..."), false, true},
                      NameCase{"LockFolder", QStringLiteral(".locks"), false, true},
                      NameCase{"DatabaseFolder", QStringLiteral("Database"), false, true},
                      NameCase{"DatabaseLowerCase", QStringLiteral("database"), false, true},
                      NameCase{"HostBackups", QStringLiteral("Backups"), false, true},
                      NameCase{"SettingsFile", QStringLiteral("SET.txt"), false, true},
                      NameCase{"StateFile", QStringLiteral("simulated-host.json"), false, true},
                      NameCase{"StateTableFile",
                               QStringLiteral("Simulated-Host.json.table-1734523187123"), false,
                               true},
                      NameCase{"DotInside", QStringLiteral("a.locks"), true},
                      NameCase{"LongerThanAnEntry", QStringLiteral("Database2"), true},
                      NameCase{"Extension", QStringLiteral("a.zvc"), true},
                      NameCase{"EmptyLeftToTheCaller", QString(), true},
                      NameCase{"Slash", QStringLiteral("a/b"), false},
                      NameCase{"Backslash", QStringLiteral("a\\b"), false},
                      NameCase{"Dot", QStringLiteral("."), false},
                      NameCase{"DotDot", QStringLiteral(".."), false},
                      NameCase{"Tab", QStringLiteral("a\tb"), false},
                      NameCase{"Newline", QStringLiteral("a\n"), false},
                      NameCase{"Nul", QString(QChar(0)), false},
                      NameCase{"Delete", QStringLiteral("a") + QChar(0x7f), false},
                      NameCase{"C1Control", QStringLiteral("a") + QChar(0x85), false}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace zarvo
