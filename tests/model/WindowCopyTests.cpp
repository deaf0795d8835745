#include "model/WindowCopy.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zarvo {
namespace {

// Each object holds its number as a separate copy of the program would.
TEST(WindowCopyTest, EachOpenCopyTakesTheLowestFreeNumber) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("windows"));
    auto first = std::make_unique<WindowCopy>(folder);
    WindowCopy second(folder);
    EXPECT_EQ(first->number(), 0);
    EXPECT_EQ(second.number(), 1);
    // The first one closes: the next copy takes its place, not a third.
    first.reset();
    WindowCopy third(folder);
    EXPECT_EQ(third.number(), 0);
}

TEST(WindowCopyTest, WhenEveryNumberIsTakenTheNextOneIsOneStepFurther) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<std::unique_ptr<WindowCopy>> open;
    for (int n = 0; n < WindowCopy::kNumbers; ++n) {
        open.push_back(std::make_unique<WindowCopy>(dir.path()));
        EXPECT_EQ(open.back()->number(), n);
    }
    EXPECT_EQ(WindowCopy(dir.path()).number(), WindowCopy::kNumbers);
}

TEST(WindowCopyTest, ANumberIsFreeAgainOnceItsCopyHasEnded) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A copy that was killed leaves its file behind, but no lock on it.
    QFile left(dir.filePath(QStringLiteral("window-0.lock")));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("12345\n");
    left.close();
    EXPECT_EQ(WindowCopy(dir.path()).number(), 0);
    {
        WindowCopy first(dir.path());
        EXPECT_EQ(first.number(), 0);
        EXPECT_EQ(WindowCopy(dir.path()).number(), 1);
    }
    EXPECT_EQ(WindowCopy(dir.path()).number(), 0);
}

TEST(WindowCopyTest, AFolderThatCannotBeMadeGivesTheFirstNumber) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(WindowCopy(dir.filePath(QStringLiteral("plain/windows"))).number(), 0);
}

}  // namespace
}  // namespace zarvo
