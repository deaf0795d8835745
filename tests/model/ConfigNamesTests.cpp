#include "model/ConfigNames.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

const QString kRefusal = QStringLiteral("文件名称不能包含 / \\ 或控制字符，也不能是 . 或 ..！");

struct NameCase {
    const char* label;
    QString name;
    bool acceptable;
};

class ConfigNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ConfigNameTest, RefusesNamesThatAreNotOnePathComponent) {
    const NameCase& c = GetParam();
    EXPECT_EQ(unsafeConfigNameMessage(c.name), c.acceptable ? QString() : kRefusal);
    if (!c.name.isEmpty()) {
        EXPECT_EQ(isSinglePathComponent(c.name), c.acceptable);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConfigNameTest,
    ::testing::Values(NameCase{"Chinese", QStringLiteral("一楼病房"), true},
                      NameCase{"WithSpace", QStringLiteral("配置 1"), true},
                      NameCase{"LeadingDot", QStringLiteral(".hidden"), true},
                      NameCase{"ThreeDots", QStringLiteral("..."), true},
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
