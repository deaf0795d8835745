#include "common/Clock.h"
#include "common/GbkText.h"
#include "common/ProgramFolder.h"
#include "common/Settings.h"
#include "common/SettingsKeys.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

using namespace zarvo;

TEST(GbkText, CountsChineseAsTwoBytesAndRefusesUnencodable) {
    EXPECT_EQ(gbk::byteLength(QStringLiteral("AB")), 2);
    EXPECT_EQ(gbk::byteLength(QStringLiteral("呼叫")), 4);
    EXPECT_EQ(gbk::byteLength(QStringLiteral("呼a")), 3);
    EXPECT_EQ(gbk::byteLength(QString::fromUtf8("\xF0\x9F\x98\x80")), -1);  // emoji
    const auto bytes = gbk::encode(QStringLiteral("静止"));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(gbk::decode(*bytes), QStringLiteral("静止"));
}

TEST(IniSettings, MissingValuesGiveDefaultsAndWritesPersist) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Zarvo.ini"));
    {
        IniSettings s(path);
        EXPECT_EQ(profile::sound(s), 9);
        EXPECT_EQ(profile::time(s), 60);
        EXPECT_EQ(profile::pause(s), 30);
        EXPECT_EQ(profile::num(s), 8);
        EXPECT_EQ(profile::voice(s), 0);
        EXPECT_EQ(profile::keyNum(s), QStringLiteral("1"));
        EXPECT_EQ(profile::searchText(s, keys::kPinlv), QStringLiteral("无"));
        EXPECT_EQ(profile::hour(s, QTime(13, 14, 15)), 13);
        EXPECT_EQ(profile::minute(s, QTime(13, 14, 15)), 14);
        EXPECT_EQ(profile::second(s, QTime(13, 14, 15)), 15);
        EXPECT_EQ(profile::hour(s, QTime()), -1);
        EXPECT_EQ(profile::second(s, QTime()), -1);
        EXPECT_TRUE(s.writeInt(keys::kScreen, keys::kSound, 3));
        EXPECT_TRUE(s.writeText(keys::kScreen, keys::kKeyNum, QStringLiteral("4")));
        EXPECT_TRUE(s.failureMessage().isEmpty());
    }
    IniSettings again(path);
    EXPECT_EQ(profile::sound(again), 3);
    EXPECT_EQ(profile::keyNum(again), QStringLiteral("4"));
}

TEST(VirtualClock, TimeOfDayIsSetAndMovesOnWithVirtualTime) {
    VirtualClock clock;
    EXPECT_EQ(clock.timeOfDay(), QTime(0, 0));
    clock.sleepMs(1500);
    EXPECT_EQ(clock.timeOfDay(), QTime(0, 0, 1, 500));
    clock.setTimeOfDay(QTime(23, 59, 59));
    EXPECT_EQ(clock.timeOfDay(), QTime(23, 59, 59));
    clock.advance(2000);  // past midnight
    EXPECT_EQ(clock.timeOfDay(), QTime(0, 0, 1));
    clock.advance(3LL * 24 * 60 * 60 * 1000);  // whole days later
    EXPECT_EQ(clock.timeOfDay(), QTime(0, 0, 1));
    clock.setTimeOfDay(QTime());
    clock.sleepMs(10);
    EXPECT_FALSE(clock.timeOfDay().isValid());
}

TEST(ProgramFolder, HomeWinsThenPortableThenXdg) {
    QTemporaryDir home, exe, xdg;
    EXPECT_EQ(resolveProgramFolder(home.path(), exe.path()), home.path() + QLatin1Char('/'));
    QDir(exe.path()).mkdir(QStringLiteral("Database"));
    EXPECT_EQ(resolveProgramFolder({}, exe.path()), exe.path() + QLatin1Char('/'));
    qputenv("XDG_DATA_HOME", xdg.path().toUtf8());
    const QString f = resolveProgramFolder({}, home.path());
    EXPECT_EQ(f, xdg.path() + QStringLiteral("/Lumaro/Zarvo/"));
    EXPECT_TRUE(QDir(f).exists());
    EXPECT_EQ(databasePath(f), f + QStringLiteral("Database/MMZarvo.db"));
}
