/*
 * Tests how running copies of the program number themselves through lock files in a common folder.
 * Constructing an object takes the lowest number whose lock is free, and destroying it gives the
 * number back, so the lifetimes of objects in one process stand in for programs opening and
 * closing. When the folder can't be used, the number is 0. The remaining tests concern access: the
 * modes of what is created, symbolic links, and folders of another user.
 */
#include "model/WindowCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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
    // Keeps the locks of 0 to kNumbers - 1 held until the check below; temporaries would free each
    // number at once.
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
    // The temporary gives up its number at the end of this statement, so 0 is free again for the
    // block below.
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

// lstat looks at the entry itself and not at a link's target. The 0 returned on failure matches
// none of the modes the tests expect.
mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(WindowCopyTest, TheFolderItMakesIsPrivateWhateverTheUmask) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("windows"));
    // With a umask of 0 nothing is masked out, so 0700 and 0600 must come from the class itself.
    // The umask belongs to the whole process and is put back before the modes are checked.
    const mode_t old = ::umask(0);
    {
        const WindowCopy copy(folder);
        EXPECT_EQ(copy.number(), 0);
    }
    ::umask(old);
    EXPECT_EQ(modeOf(folder), 0700u);
    // Read after copy is gone: the lock file stays in the folder, and it is the released lock that
    // makes the number available.
    EXPECT_EQ(modeOf(folder + QStringLiteral("/window-0.lock")), 0600u);
}

// A folder in the shared temporary folder may be put there by anyone: a symbolic link to
// somewhere else, or a folder of another user, is not used, and nothing is made in it.
TEST(WindowCopyTest, AFolderThatIsALinkOrAnotherUsersIsNotUsed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkdir(target));
    const QString linked = dir.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(target, linked));
    std::vector<QString> folders = {linked};
    const QString foreign = dir.filePath(QStringLiteral("foreign"));
    if (::geteuid() == 0) {
        ASSERT_TRUE(QDir().mkdir(foreign));
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        folders.push_back(foreign);
    }
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        const WindowCopy copy(folder);
        EXPECT_EQ(copy.number(), 0);
        EXPECT_TRUE(
            QDir(folder)
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                .isEmpty());
    }
    // Comes last so that the link case above has already been checked when the test reports itself
    // as skipped.
    if (::geteuid() != 0) GTEST_SKIP() << "another user's folder needs root to make";
}

TEST(WindowCopyTest, ALockFileThatIsALinkIsPassedOver) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("windows"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    const QString victim = dir.filePath(QStringLiteral("victim"));
    // The link's target does not exist, so opening through it with the create flag would make the
    // target.
    ASSERT_TRUE(QFile::link(victim, folder + QStringLiteral("/window-0.lock")));
    const WindowCopy copy(folder);
    EXPECT_EQ(copy.number(), 1);
    EXPECT_FALSE(QFileInfo::exists(victim));  // the link was not followed
}

TEST(WindowCopyTest, WithoutARuntimeFolderTheTemporaryOneHoldsAFolderOfThisUsersOwn) {
    EXPECT_EQ(WindowCopy::folderIn(QStringLiteral("/run/user/1000"), QStringLiteral("/tmp")),
              QStringLiteral("/run/user/1000/zarvo-windows"));
    // The temporary folder is shared between users, so the effective user id keeps their folders
    // apart: user 1000 gets /var/tmp/zarvo-windows-1000.
    EXPECT_EQ(WindowCopy::folderIn(QString(), QStringLiteral("/var/tmp")),
              QStringLiteral("/var/tmp/zarvo-windows-%1").arg(::geteuid()));
}

}  // namespace
}  // namespace zarvo
