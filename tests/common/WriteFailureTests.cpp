/*
 * Checks the text that names why a write failed. A telling errno decides by itself; without one
 * the cause has to come from the state of the path and its file system, then from the caller's
 * words. Full and read-only file systems are made with ScratchMount, and those tests are skipped
 * where it cannot mount.
 */
#include "common/WriteFailure.h"

#include "support/ScratchMount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace zarvo;
using zarvo::test::ScratchMount;

TEST(WriteFailure, AnErrnoThatTellsIsNamedAsItIs) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x"));
    const std::vector<std::pair<int, QString>> cases = {
        {ENOSPC, cause::kDiskFull},     {EDQUOT, cause::kDiskFull},    {EROFS, cause::kReadOnly},
        {EACCES, cause::kNoPermission}, {EPERM, cause::kNoPermission}, {EISDIR, cause::kIsFolder},
    };
    // Nothing is wrong with the path itself, so each text can come from the errno alone.
    for (const auto& [err, text] : cases) EXPECT_EQ(writeFailureCause(path, err), text) << err;
}

TEST(WriteFailure, WithoutErrnoTheFileSystemIsExamined) {
    QTemporaryDir dir;
    // A folder where the file should be.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("a.ini"))));
    EXPECT_EQ(writeFailureCause(dir.filePath(QStringLiteral("a.ini"))), cause::kIsFolder);
    // Nothing to be found: the caller's own words, else "unknown", never an empty text.
    const QString plain = dir.filePath(QStringLiteral("b/c"));
    // 0 stands for "no errno"; the folder b does not exist either, and that alone is not named as
    // a cause.
    EXPECT_EQ(writeFailureCause(plain, 0, QStringLiteral("数据库为只读")),
              QStringLiteral("数据库为只读"));
    EXPECT_EQ(writeFailureCause(plain), cause::kUnknown);
}

TEST(WriteFailure, AFullDiskIsNamedWithoutErrno) {
    ScratchMount disk(256 * 1024);
    ZARVO_SKIP_UNLESS_MOUNTED(disk);
    // The folder sub is never made, so the full disk must be recognised from a path whose parent
    // is missing.
    const QString target = disk.filePath(QStringLiteral("sub/file.mp3"));
    EXPECT_EQ(writeFailureCause(target), cause::kUnknown);  // room enough: not full
    disk.fill();
    EXPECT_EQ(writeFailureCause(target), cause::kDiskFull);
    disk.unfill();
    EXPECT_EQ(writeFailureCause(target), cause::kUnknown);
}

TEST(WriteFailure, AReadOnlyFileSystemIsNamedWithoutErrno) {
    QTemporaryDir source;
    ScratchMount view(source.path());
    ZARVO_SKIP_UNLESS_MOUNTED(view);
    EXPECT_EQ(writeFailureCause(view.filePath(QStringLiteral("Database/MMZarvo.db"))),
              cause::kReadOnly);
    QFile probe(view.filePath(QStringLiteral("probe")));
    EXPECT_FALSE(probe.open(QIODevice::WriteOnly));  // the view really is read-only, for root too
}
