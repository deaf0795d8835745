/*
 * Exercises writeZvc and zvcCopyPath on real files. The fixture gives each test two temporary
 * folders, one playing the program's own folder with set.txt and the copies, the other the place
 * the user picks for the export. A test prepares those folders, saves, then compares the bytes on
 * disk and the notice that came back. Notices pile up in one shared list, so checks that expect a
 * single notice need exactly one save since the list was last empty.
 */
#include "model/ZvcExport.h"

#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <functional>

namespace zarvo {
namespace {

using test::readAll;
using test::writeAll;

class ZvcTest : public ::testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so no test runs with an invalid
    // folder path.
    void SetUp() override {
        ASSERT_TRUE(program.isValid());
        ASSERT_TRUE(elsewhere.isValid());
    }
    QString programFolder() const { return program.path() + QLatin1Char('/'); }
    bool save(const QString& path) {
        const ZvcWriteResult r = writeZvc(path, programFolder());
        notices.push_back(r.notice);
        return r.ok;
    }
    // ASSERT_EQ leaves only this helper, not the calling test; it guards the notices[0] reads
    // below it.
    void expectSuccessMessage() {
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].text, QStringLiteral("文件保存成功！"));
        EXPECT_EQ(notices[0].title, QStringLiteral("保存成功"));
        EXPECT_EQ(notices[0].icon, MsgIcon::Information);
    }

    QTemporaryDir program;
    QTemporaryDir elsewhere;
    Notices notices;  // what each save returned for its caller to show
};

TEST_F(ZvcTest, DialogTexts) {
    EXPECT_EQ(kZvcFilter, QStringLiteral("Zarvo文件(*.zvc);;所有文件(*)"));
    EXPECT_EQ(kZvcSuffix, QStringLiteral("zvc"));
}

TEST_F(ZvcTest, WithoutSetTxtTheFileIsTheNineByteHeader) {
    const QString path = elsewhere.filePath("病房.zvc");
    ASSERT_TRUE(save(path));
    const QByteArray bytes = readAll(path);
    // Seven letters plus CR and LF make the nine bytes.
    EXPECT_EQ(bytes.size(), 9);
    EXPECT_EQ(bytes, QByteArray("pelorix\r\n"));
    expectSuccessMessage();
}

// A set.txt that cannot be read gives no export rather than one without the settings; a FIFO
// or a device is refused at once instead of blocking or filling memory.
TEST_F(ZvcTest, ASetTxtThatCannotBeReadIsReportedAndNothingIsWritten) {
    const QString set = program.filePath("set.txt");
    const QString notRegular = QStringLiteral("文件 %1 不是普通文件，不能读取！").arg(set);
    // Each case puts a different thing at the same path. /dev/zero never reaches an end, so
    // reading it until the end would not finish. A folder gets a different message from the FIFO
    // and the device.
    const std::vector<std::pair<std::function<void()>, QString>> cases = {
        {[&] { ASSERT_EQ(::mkfifo(QFile::encodeName(set).constData(), 0600), 0); }, notRegular},
        {[&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), set)); }, notRegular},
        {[&] { ASSERT_TRUE(QDir().mkpath(set)); }, QStringLiteral("无法读取文件 %1 ！").arg(set)},
    };
    const QString path = elsewhere.filePath("病房.zvc");
    for (const auto& [make, message] : cases) {
        // Both calls are needed: remove() deletes the FIFO or the link itself, rmdir() an empty
        // folder. In the first round neither finds anything, and that is fine.
        QFile::remove(set);
        QDir().rmdir(set);
        make();
        notices.clear();
        EXPECT_FALSE(save(path)) << message.toStdString();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].text, message);
        EXPECT_EQ(notices[0].title, QStringLiteral("无法保存"));
        EXPECT_EQ(notices[0].icon, MsgIcon::Error);
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_FALSE(QFile::exists(program.filePath("病房/病房.zvc")));
    }
}

TEST_F(ZvcTest, CarriesAtMost10000BytesOfSetTxt) {
    QByteArray set(12000, 'x');
    // The repeating alphabet makes shifted or reordered bytes show, which a run of equal bytes
    // would hide. The last byte kept is index 9999, and 9999 % 26 is 15, a 'p'.
    for (int i = 0; i < set.size(); ++i) set[i] = char('a' + i % 26);
    writeAll(program.filePath("set.txt"), set);
    const QString path = elsewhere.filePath("a.zvc");
    ASSERT_TRUE(save(path));
    EXPECT_EQ(readAll(path), QByteArray("pelorix\r\n") + set.left(10000));

    // The second save goes over an export of 10009 bytes with one of 16, so any tail left from the
    // first would show.
    writeAll(program.filePath("set.txt"), "VOL=5\r\n");
    ASSERT_TRUE(save(path));
    EXPECT_EQ(readAll(path), QByteArray("pelorix\r\nVOL=5\r\n"));
}

TEST_F(ZvcTest, CopyGoesIntoTheBaseFolderBesideTheProgram) {
    writeAll(program.filePath("set.txt"), "S");
    // The folder must exist beforehand, because a save does not create it and then makes no copy.
    ASSERT_TRUE(QDir(program.path()).mkpath("病房"));
    writeAll(program.filePath("病房/病房.zvc"), "old copy, longer than the new one");
    const QString path = elsewhere.filePath("病房.zvc");
    ASSERT_TRUE(save(path));
    EXPECT_EQ(readAll(program.filePath("病房/病房.zvc")), QByteArray("pelorix\r\nS"));
    expectSuccessMessage();
}

TEST_F(ZvcTest, MissingCopyFolderIsNotReported) {
    const QString path = elsewhere.filePath("x.zvc");
    ASSERT_TRUE(save(path));
    EXPECT_FALSE(QDir(program.filePath("x")).exists());
    expectSuccessMessage();
}

TEST_F(ZvcTest, SavingIntoTheCopyPlaceKeepsTheFile) {
    ASSERT_TRUE(QDir(program.path()).mkpath("b"));
    // Here the export and its copy are the same path, so a copy step that first removed or emptied
    // its target would lose the export.
    const QString path = program.filePath("b/b.zvc");
    ASSERT_TRUE(save(path));
    EXPECT_EQ(readAll(path), QByteArray("pelorix\r\n"));
}

TEST_F(ZvcTest, CopyPathUsesTheNameLessItsLastFourCharacters) {
    EXPECT_EQ(zvcCopyPath("/x/y/name.zvc", "/p/"), QStringLiteral("/p/name/name.zvc"));
    EXPECT_EQ(zvcCopyPath("/x/y/name.txt", "/p"), QStringLiteral("/p/name/name.zvc"));
    // Four characters are cut whatever they are, with no search for a dot: "abcdzvc" leaves "abc".
    // A name of just four characters leaves nothing and gives an empty path.
    EXPECT_EQ(zvcCopyPath("/x/y/abcdzvc", "/p/"), QStringLiteral("/p/abc/abc.zvc"));
    EXPECT_EQ(zvcCopyPath("/x/y/.zvc", "/p/"), QString());
    // Only a plain name: "." and ".." would put the copy beside or above the program folder.
    EXPECT_EQ(zvcCopyPath("/x/y/..abcd", "/p/"), QString());
    EXPECT_EQ(zvcCopyPath("/x/y/.abcd", "/p/"), QString());
    EXPECT_EQ(zvcCopyPath("/x/y/...abcd", "/p/"), QStringLiteral("/p/.../....zvc"));
}

TEST_F(ZvcTest, AnExportNamedDotDotSomethingWritesNoCopyOutsideTheProgramFolder) {
    const QString parent = QFileInfo(program.path()).path();
    // Cutting "..abcd" leaves "..", so a copy would go to "<program>/../" plus ".." plus ".zvc",
    // which is "...zvc" in the parent folder.
    const QString outside = parent + QStringLiteral("/...zvc");
    // The parent is outside the fixture's own folders, so a file left there by an earlier run
    // would fail the check below.
    QFile::remove(outside);
    const QString path = elsewhere.filePath("..abcd");
    ASSERT_TRUE(save(path));
    EXPECT_EQ(readAll(path), QByteArray("pelorix\r\n"));
    EXPECT_FALSE(QFile::exists(outside));
    expectSuccessMessage();
}

TEST_F(ZvcTest, UnwritablePathIsReportedAndNothingElseHappens) {
    const QString path = elsewhere.filePath("nofolder/c.zvc");
    // With the copy folder present, a missing c.zvc at the end shows that the failed export
    // stopped the copy, not the lack of a folder.
    ASSERT_TRUE(QDir(program.path()).mkpath("c"));
    EXPECT_FALSE(save(path));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, QStringLiteral("文件写入失败!"));
    EXPECT_EQ(notices[0].title, QStringLiteral("无法保存"));
    EXPECT_EQ(notices[0].icon, MsgIcon::Error);
    EXPECT_FALSE(QFile::exists(program.filePath("c/c.zvc")));
}

// A full disk, simulated with a file-size limit for this process: the previous export stays.
TEST_F(ZvcTest, FailedWriteKeepsThePreviousExport) {
    writeAll(program.filePath("set.txt"), QByteArray(5000, 's'));
    const QString path = elsewhere.filePath("d.zvc");
    writeAll(path, "previous export");

    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that writeZvc can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // The export needs 9 + 5000 bytes, well over 1024. Only the soft limit is lowered, so the
    // process may raise it again afterwards.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = save(path);
    // Limit and handler are put back before any check, since both apply to the whole process,
    // including later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(readAll(path), QByteArray("previous export"));
    EXPECT_EQ(
        notices,
        (Notices{{QStringLiteral("文件写入失败!"), QStringLiteral("无法保存"), MsgIcon::Error}}));
    // Hidden files are listed too, so a temporary file left by the failed write would show.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"d.zvc"}));
}

}  // namespace
}  // namespace zarvo
