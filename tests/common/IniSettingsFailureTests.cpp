#include "common/Settings.h"
#include "common/SettingsKeys.h"
#include "common/WriteFailure.h"

#include "support/ScratchMount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarvo;
using zarvo::test::ScratchMount;

namespace {

QString expectedMessage(const QString& path, const QString& cause) {
    return QStringLiteral("设置文件 %1 无法写入（%2），设置没有保存！").arg(path, cause);
}

// A write that does not reach the file says so, names the cause, and the next write after the
// cause is gone succeeds again (QSettings alone would keep reporting the first error).
TEST(IniSettingsFailure, AFolderInPlaceOfTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Zarvo.ini"));
    ASSERT_TRUE(QDir().mkpath(path));
    IniSettings s(path);
    EXPECT_FALSE(s.writeInt(keys::kScreen, keys::kSound, 3));
    EXPECT_EQ(s.failureMessage(), expectedMessage(path, cause::kIsFolder));
    EXPECT_FALSE(s.writeText(keys::kScreen, keys::kKeyNum, QStringLiteral("4")));

    ASSERT_TRUE(QDir().rmdir(path));
    EXPECT_TRUE(s.writeInt(keys::kScreen, keys::kNum, 5));
    IniSettings again(path);
    EXPECT_EQ(profile::num(again), 5);
    // The value that failed before went with the write that succeeded.
    EXPECT_EQ(profile::sound(again), 3);
}

TEST(IniSettingsFailure, AFullDisk) {
    ScratchMount disk(128 * 1024);
    ZARVO_SKIP_UNLESS_MOUNTED(disk);
    const QString path = disk.filePath(QStringLiteral("Zarvo.ini"));
    IniSettings s(path);
    ASSERT_TRUE(s.writeInt(keys::kScreen, keys::kSound, 3));
    disk.fill();
    EXPECT_FALSE(s.writeText(keys::kZarvo, keys::kPinlv, QString(8000, QLatin1Char('9'))));
    EXPECT_EQ(s.failureMessage(), expectedMessage(path, cause::kDiskFull));
    // The file that was there is whole.
    IniSettings reread(path);
    EXPECT_EQ(profile::sound(reread), 3);
    disk.unfill();
    EXPECT_TRUE(s.writeInt(keys::kScreen, keys::kSound, 4));
}

TEST(IniSettingsFailure, AReadOnlyFolder) {
    QTemporaryDir source;
    ScratchMount view(source.path());
    ZARVO_SKIP_UNLESS_MOUNTED(view);
    const QString path = view.filePath(QStringLiteral("Zarvo.ini"));
    IniSettings s(path);
    EXPECT_FALSE(s.writeInt(keys::kScreen, keys::kSound, 3));
    EXPECT_EQ(s.failureMessage(), expectedMessage(path, cause::kReadOnly));
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
