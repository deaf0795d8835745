#include "model/RecentFiles.h"

#include "common/Settings.h"
#include "support/Fakes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

// Newest first, each name once, eight at most: the ninth name opened drops the oldest, and a
// name opened again moves to the front.
TEST(RecentFiles, NewestFirstOnceEachAndEightAtMost) {
    MemorySettings s;
    RecentFiles recent(s, QStringLiteral("/site/a/"));
    EXPECT_TRUE(recent.names().isEmpty());
    for (int i = 1; i <= 9; ++i) ASSERT_TRUE(recent.opened(QStringLiteral("f%1").arg(i)));
    EXPECT_EQ(recent.names(), (QStringList{"f9", "f8", "f7", "f6", "f5", "f4", "f3", "f2"}));
    ASSERT_TRUE(recent.opened(QStringLiteral("f5")));
    EXPECT_EQ(recent.names(), (QStringList{"f5", "f9", "f8", "f7", "f6", "f4", "f3", "f2"}));
    ASSERT_TRUE(recent.remove(QStringLiteral("f8")));
    EXPECT_EQ(recent.names(), (QStringList{"f5", "f9", "f7", "f6", "f4", "f3", "f2"}));
}

// The list is read from the profile's file: a program started again over the same file and
// program folder finds it, another program folder has its own.
TEST(RecentFiles, SurvivesARestartAndBelongsToItsProgramFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("Zarvo.ini"));
    {
        IniSettings s(ini);
        RecentFiles recent(s, QStringLiteral("/site/a/"));
        ASSERT_TRUE(recent.opened(QStringLiteral("大厅")));
        ASSERT_TRUE(recent.opened(QStringLiteral("二楼 病房")));
        RecentFiles other(s, QStringLiteral("/site/b"));
        ASSERT_TRUE(other.opened(QStringLiteral("门诊")));
    }
    IniSettings s(ini);
    EXPECT_EQ(RecentFiles(s, QStringLiteral("/site/a")).names(),
              (QStringList{"二楼 病房", "大厅"}));
    EXPECT_EQ(RecentFiles(s, QStringLiteral("/site/b/")).names(), QStringList{"门诊"});
    EXPECT_NE(RecentFiles::valueName(QStringLiteral("/site/a")),
              RecentFiles::valueName(QStringLiteral("/site/b")));
}

// A profile that cannot be written says so.
TEST(RecentFiles, AFailedWriteIsReported) {
    MemorySettings s;
    s.failWrites = true;
    RecentFiles recent(s, QStringLiteral("/site/a/"));
    EXPECT_FALSE(recent.opened(QStringLiteral("大厅")));
    EXPECT_TRUE(recent.names().isEmpty());
}

}  // namespace
}  // namespace zarvo::test
