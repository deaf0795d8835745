/*
 * Exercises joining up to nine slot files into one voice file, with real files in a temporary
 * folder. The fixture owns that folder and gathers the notices of its builds, so a test lays out a
 * nine-entry path list, builds, and compares the bytes on disk, the result flags and the notices.
 * Around this stand tests of the names derived from a voice number, of the MPEG check made ahead
 * of a build, and of builds committed in a later step. Write failures are provoked with a
 * file-size limit and scratch mounts.
 */
#include "model/VoiceFileBuilder.h"

#include "common/WriteFailure.h"
#include "support/Files.h"
#include "support/Mp3Bytes.h"
#include "support/ScratchMount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>

namespace zarvo {
namespace {

using test::readAll;
using test::writeAll;

// Because 7 is odd, 256 bytes in a row are all different, so a copy that starts a byte too early
// or too late can't pass for the right one. The seed tells slots apart: seed 1 begins 1, 8, 15,
// seed 2 begins 2, 9, 16.
QByteArray pattern(int size, int seed) {
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) b[i] = char((i * 7 + seed) & 0xff);
    return b;
}

QString unreadableText(const QString& path) {
    return QStringLiteral("语音文件") + path +
           QStringLiteral("不存在或者路径不正确或者正在其他播放器中播放！");
}

class VoiceBuildTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString slotFile(const QString& name, const QByteArray& bytes) {
        return writeAll(dir.filePath(name), bytes);
    }
    // Builds and keeps the notices the build returned for its caller to show.
    VoiceBuildResult build(const QString& out, const QStringList& slotPaths) {
        // Appends instead of replacing, so a test that builds twice sees the notices of both
        // builds unless it clears the list in between.
        VoiceBuildResult r = BuildVoiceFile(out, slotPaths);
        notices.insert(notices.end(), r.notices.begin(), r.notices.end());
        return r;
    }
    QStringList texts() const {
        QStringList out;
        for (const Notice& n : notices) out << n.text;
        return out;
    }
    // Nine entries in write order, all empty.
    static QStringList noSlots() { return QStringList(9, QString()); }
    QStringList entriesInFolder() const {
        // Hidden is included so that a leftover dot-named temporary file shows up too, and sorting
        // by name lets tests compare with a fixed list. Subfolders are not listed.
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir dir;
    Notices notices;  // every build's notices, in order
};

struct NameCase {
    int k;
    const char* folder;
    const char* file;
};

class VoiceNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(VoiceNameTest, FolderAndFileFromTheVoiceNumber) {
    const NameCase& c = GetParam();
    EXPECT_EQ(voiceFolderName(c.k), QString::fromLatin1(c.folder));
    EXPECT_EQ(voiceFileName(c.k), QString::fromLatin1(c.file));
}

// The number splits at the thousands: 123456 / 1000 = 123 names the folder and 123456 % 1000 = 456
// the file. The folder part is padded to two digits but may grow beyond them, the file part is
// padded to three, so 999 and 1000 fall on either side of a folder change.
INSTANTIATE_TEST_SUITE_P(Table, VoiceNameTest,
                         ::testing::Values(NameCase{0, "VAVOR_00", "000.mp3"},
                                           NameCase{7, "VAVOR_00", "007.mp3"},
                                           NameCase{999, "VAVOR_00", "999.mp3"},
                                           NameCase{1000, "VAVOR_01", "000.mp3"},
                                           NameCase{1234, "VAVOR_01", "234.mp3"},
                                           NameCase{123456, "VAVOR_123", "456.mp3"}));

TEST(VoiceFileName, ThreeAsciiDigitsAndMp3Only) {
    for (const char* good : {"000.mp3", "012.mp3", "999.mp3"})
        EXPECT_TRUE(voiceFileNameError(QString::fromUtf8(good)).isEmpty()) << good;
    // Near misses of the pattern. The trailing newline matters because $ in a regular expression
    // can also match before a final line break, and the full-width digits because QChar::isDigit
    // accepts them although they are not ASCII.
    for (const char* bad :
         {"", "../../../x.mp3", "../012.mp3", "12.mp3", "0123.mp3", "abc.mp3", "012.MP3",
          "012.mp3\n", "012.mp3/", "０１２.mp3", "012mp3", "012.mp3.mp3"}) {
        const QString name = QString::fromUtf8(bad);
        EXPECT_EQ(voiceFileNameError(name), QStringLiteral("语音文件名称不正确：") + name) << bad;
    }
}

TEST_F(VoiceBuildTest, MakeVoiceFolderCreatesBothLevels) {
    const QString config = dir.filePath("一楼") + QLatin1Char('/');
    const VoiceFolderResult r = MakeVoiceFolder(config, voiceFolderName(1234));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.folder, config + QStringLiteral("VAVOR_01/"));
    EXPECT_TRUE(QDir(r.folder).exists());
    // Existing folders are fine.
    EXPECT_TRUE(MakeVoiceFolder(config, voiceFolderName(1234)).ok);
}

TEST_F(VoiceBuildTest, MakeVoiceFolderRefusesUnusableNames) {
    const QString config = dir.filePath("cfg/");
    for (const QString& name :
         {QString(), QStringLiteral(".."), QStringLiteral("../../x"), QStringLiteral("a/b")}) {
        const VoiceFolderResult r = MakeVoiceFolder(config, name);
        EXPECT_FALSE(r.ok) << name.toStdString();
        EXPECT_FALSE(r.error.isEmpty());
    }
    // Even the parent is absent after four refusals: the name is checked before anything is
    // created.
    EXPECT_FALSE(QDir(config).exists());
}

TEST_F(VoiceBuildTest, MakeVoiceFolderRefusesPathsTooLongForTheFileSystem) {
    // One component over NAME_MAX (255 bytes): 90 Chinese characters are 270 UTF-8 bytes.
    const QString longName = dir.filePath(QString(90, QChar(0x4E00))) + QLatin1Char('/');
    VoiceFolderResult r = MakeVoiceFolder(longName, QStringLiteral("VAVOR_00"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("语音目录路径过长"))) << r.error.toStdString();
    EXPECT_FALSE(QDir(longName).exists());

    // Every component fits, but the whole path exceeds PATH_MAX.
    QString deep = dir.path();
    while (deep.size() < 4200) deep += QLatin1Char('/') + QString(200, QLatin1Char('d'));
    // Each round adds a slash and 200 letters until the path has at least 4200 characters, past
    // the 4096 bytes of PATH_MAX on Linux, while each added component stays under 255.
    r = MakeVoiceFolder(deep + QLatin1Char('/'), QStringLiteral("VAVOR_00"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("语音目录路径过长")));
    // Not even the first long component was made, so a refusal leaves no half-built chain of
    // folders.
    EXPECT_FALSE(QDir(dir.filePath(QString(200, QLatin1Char('d')))).exists());
}

// Entries 0 and 2 are filled and 1 is empty: an empty path is skipped without a notice, and the
// order of the list decides the order in the output.
TEST_F(VoiceBuildTest, JoinsSlotsWithoutTheirFirst255Bytes) {
    const QByteArray notice = pattern(1000, 1);
    const QByteArray voice2 = pattern(300, 2);
    QStringList slotPaths = noSlots();
    slotPaths[0] = slotFile("notice.mp3", notice);
    slotPaths[2] = slotFile("v2.mp3", voice2);
    const QString out = dir.filePath("000.mp3");

    const VoiceBuildResult r = build(out, slotPaths);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.wroteFile);
    EXPECT_TRUE(notices.empty());
    const QByteArray built = readAll(out);
    // (1000 - 255) + (300 - 255) = 745 + 45 = 790.
    ASSERT_EQ(built.size(), 790);
    EXPECT_EQ(built, notice.mid(255) + voice2.mid(255));
}

TEST_F(VoiceBuildTest, ShortSlotFilesContributeNothing) {
    QStringList slotPaths = noSlots();
    // The boundary is exact: 255 bytes leave nothing, while the 256 bytes of entry 8 leave one,
    // the byte at offset 255, which is (255 * 7 + 3) & 0xff = 252.
    slotPaths[0] = slotFile("a.mp3", pattern(255, 1));
    slotPaths[1] = slotFile("b.mp3", pattern(10, 2));
    slotPaths[4] = slotFile("c.mp3", QByteArray());
    slotPaths[8] = slotFile("d.mp3", pattern(256, 3));
    const QString out = dir.filePath("001.mp3");
    const VoiceBuildResult r = build(out, slotPaths);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(readAll(out), pattern(256, 3).mid(255));
    EXPECT_TRUE(notices.empty());

    // Only short files: still counted as opened, the voice file is empty.
    slotPaths[8].clear();
    EXPECT_TRUE(build(out, slotPaths).wroteFile);
    EXPECT_TRUE(QFile::exists(out));
    // The build before left one byte here, so a size of 0 also shows that an empty result replaces
    // the old file.
    EXPECT_EQ(QFileInfo(out).size(), 0);
}

TEST_F(VoiceBuildTest, LargeSlotFilesAreCopiedWhole) {
    // The extra 17 bytes keep the size from being a multiple of a usual block size, so a copy made
    // in blocks has a short last one.
    const QByteArray big = pattern(3 * 1024 * 1024 + 17, 5);
    QStringList slotPaths = noSlots();
    slotPaths[3] = slotFile("big.mp3", big);
    slotPaths[5] = slotFile("small.mp3", pattern(400, 6));
    const QString out = dir.filePath("002.mp3");
    ASSERT_TRUE(build(out, slotPaths).ok);
    EXPECT_EQ(readAll(out), big.mid(255) + pattern(400, 6).mid(255));
}

TEST_F(VoiceBuildTest, RebuildReplacesTheFile) {
    QStringList slotPaths = noSlots();
    slotPaths[0] = slotFile("a.mp3", pattern(1000, 1));
    const QString out = dir.filePath("003.mp3");
    ASSERT_TRUE(build(out, slotPaths).ok);
    ASSERT_TRUE(build(out, slotPaths).ok);
    // 745 bytes, not 1490: the second build replaces the first one's output and does not append to
    // it.
    EXPECT_EQ(readAll(out), pattern(1000, 1).mid(255));
    // No temporary files are left beside it.
    EXPECT_EQ(entriesInFolder(), QStringList({"003.mp3", "a.mp3"}));
}

TEST_F(VoiceBuildTest, MissingSlotIsReportedAndTheOthersAreJoined) {
    QStringList slotPaths = noSlots();
    const QString missing = dir.filePath("gone.mp3");
    slotPaths[0] = missing;
    slotPaths[1] = slotFile("v1.mp3", pattern(500, 1));
    slotPaths[2] = dir.path();  // a folder is not a readable slot file either
    slotPaths[3] = slotFile("v3.mp3", pattern(600, 3));
    const QString out = dir.filePath("004.mp3");

    const VoiceBuildResult r = build(out, slotPaths);
    // Three separate facts: ok is false because a slot could not be read, wroteFile is true
    // because the remaining slots were joined, and writeFailed stays false because writing the
    // output went well.
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.wroteFile);
    EXPECT_FALSE(r.writeFailed);
    EXPECT_EQ(readAll(out), pattern(500, 1).mid(255) + pattern(600, 3).mid(255));
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].text, unreadableText(missing));
    EXPECT_EQ(notices[0].title, QStringLiteral("警告"));
    EXPECT_EQ(notices[0].icon, MsgIcon::Error);
    EXPECT_EQ(notices[1].text, unreadableText(dir.path()));
}

// A FIFO would block the build and /dev/zero would never end it: both are refused at once,
// with their own words, and the other slots are joined.
TEST_F(VoiceBuildTest, SlotFilesThatAreNotRegularFilesAreRefused) {
    const QString fifo = dir.filePath("fifo.mp3");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath("zero.mp3");
    // A symbolic link, so the build must judge the file the link leads to and not the link itself.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    QStringList slotPaths = noSlots();
    slotPaths[0] = fifo;
    slotPaths[1] = slotFile("v1.mp3", pattern(500, 1));
    slotPaths[2] = zero;
    const QString out = dir.filePath("011.mp3");

    const VoiceBuildResult r = build(out, slotPaths);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.wroteFile);
    EXPECT_EQ(readAll(out), pattern(500, 1).mid(255));
    const QString notRegular = QStringLiteral("不是普通文件，不能读取！");
    EXPECT_EQ(texts(), QStringList({QStringLiteral("语音文件") + fifo + notRegular,
                                    QStringLiteral("语音文件") + zero + notRegular}));
}

// The check before a build names the first slot, in write order, whose file holds no MPEG
// frame; files that are not there or not regular are left to the build's own warnings.
TEST_F(VoiceBuildTest, TheCheckNamesTheSlotAndTheFileWithoutAFrame) {
    const QString good = slotFile("good.mp3", test::silentMp3Frames(3));
    // 600 bytes, longer than the 255 that a build drops, so the refusal is due to the content and
    // not to the length.
    const QString text = slotFile("x.mp3", QByteArray("not a voice\n").repeated(50));
    // The check refuses an existing empty file, whereas a build accepts one and adds nothing for
    // it.
    const QString empty = slotFile("empty.mp3", QByteArray());
    const QString fifo = dir.filePath("fifo.mp3");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Positions are in write order: 0 is the notice voice, and 1 to 8 are 语音1 to 语音8.
    auto slotsWith = [](std::initializer_list<std::pair<int, QString>> filled) {
        QStringList paths = noSlots();
        for (const auto& [at, path] : filled) paths[at] = path;
        return paths;
    };
    auto refusal = [](const char* slot, const QString& path) {
        return QString::fromUtf8(slot) + QStringLiteral("的文件") + path +
               QStringLiteral("不是MP3文件（其中没有MPEG音频帧），未存储任何数据！");
    };
    struct Case {
        const char* what;
        QStringList slotPaths;
        QString expected;
    };
    // An empty expected text means the check has no objection. In the notice voice case entries 0
    // and 2 are both without a frame, and entry 0 alone is named.
    const std::vector<Case> cases = {
        {"no slots", noSlots(), QString()},
        {"MP3 files", slotsWith({{0, good}, {1, good}, {8, good}}), QString()},
        {"text in 语音1", slotsWith({{0, good}, {1, text}}), refusal("语音1", text)},
        {"empty file as notice voice", slotsWith({{0, empty}, {2, text}}),
         refusal("提示音", empty)},
        {"text in 语音8", slotsWith({{8, text}}), refusal("语音8", text)},
        {"missing and FIFO left to the build",
         slotsWith({{1, dir.filePath("gone.mp3")}, {2, fifo}}), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(notMp3SlotMessage(c.slotPaths), c.expected);
    }
    // A file once found to be MP3 is not read again.
    QSet<QString> mp3Files;
    // The set is both input and output: a path that passes is added, and a path already in it is
    // not opened again.
    EXPECT_TRUE(notMp3SlotMessage(slotsWith({{1, good}}), &mp3Files).isEmpty());
    EXPECT_EQ(mp3Files, QSet<QString>{good});
    // QFile::copy does not overwrite, so the old file has to go first. The same path then holds
    // text, which shows the difference: with the set it still passes, without the set the file is
    // read and refused.
    ASSERT_TRUE(QFile::remove(good));
    ASSERT_TRUE(QFile::copy(text, good));
    EXPECT_TRUE(notMp3SlotMessage(slotsWith({{1, good}}), &mp3Files).isEmpty());
    EXPECT_EQ(notMp3SlotMessage(slotsWith({{1, good}})), refusal("语音1", good));
}

TEST_F(VoiceBuildTest, AllSlotsEmptyCreatesNothingAndChangesNothing) {
    const QString out = dir.filePath("005.mp3");
    // Nothing to join counts as success, so a caller must look at wroteFile to learn whether this
    // build produced a file.
    VoiceBuildResult r = build(out, noSlots());
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.wroteFile);
    EXPECT_FALSE(QFile::exists(out));

    slotFile("005.mp3", "previous");
    r = build(out, noSlots());
    EXPECT_FALSE(r.wroteFile);
    EXPECT_EQ(readAll(out), QByteArray("previous"));
    EXPECT_TRUE(notices.empty());
}

TEST_F(VoiceBuildTest, NoReadableSlotLeavesThePreviousFileAlone) {
    const QString out = slotFile("006.mp3", "previous");
    QStringList slotPaths = noSlots();
    slotPaths[0] = dir.filePath("gone1.mp3");
    slotPaths[7] = dir.filePath("gone2.mp3");
    // With no slot opened the output is not touched, unlike the case of short files alone, which
    // do open and so produce an empty file.
    const VoiceBuildResult r = build(out, slotPaths);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.wroteFile);
    EXPECT_FALSE(r.writeFailed);
    EXPECT_EQ(readAll(out), QByteArray("previous"));
    EXPECT_EQ(texts(), QStringList({unreadableText(slotPaths[0]), unreadableText(slotPaths[7])}));
}

TEST_F(VoiceBuildTest, MissingOutputFolderIsReported) {
    QStringList slotPaths = noSlots();
    slotPaths[0] = slotFile("a.mp3", pattern(1000, 1));
    const QString out = dir.filePath("nofolder/007.mp3");
    const VoiceBuildResult r = build(out, slotPaths);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.wroteFile);
    EXPECT_TRUE(r.writeFailed);
    EXPECT_FALSE(QFile::exists(out));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].text.startsWith(QStringLiteral("语音文件写入失败：") + out))
        << notices[0].text.toStdString();
    EXPECT_EQ(notices[0].title, QStringLiteral("警告"));
    EXPECT_EQ(notices[0].icon, MsgIcon::Error);
    EXPECT_EQ(r.error, notices[0].text);
}

// A full disk, simulated with a file-size limit for this process (works as root too): the
// write fails halfway and the previous voice file must survive untouched.
TEST_F(VoiceBuildTest, FailedWriteLeavesThePreviousFileIntact) {
    const QByteArray previous = pattern(700, 9);
    const QString out = slotFile("008.mp3", previous);
    QStringList slotPaths = noSlots();
    // 3000 - 255 = 2745 bytes are to be written, well over the 1024 allowed below. The files the
    // test needs are written before the limit is set, or they could fail as well.
    slotPaths[0] = slotFile("a.mp3", pattern(3000, 1));

    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG, which the
    // build can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit goes down. A process without privileges could not raise the hard limit
    // again.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const VoiceBuildResult r = build(out, slotPaths);
    // Restored before the checks, because the limit covers the whole process, including a test log
    // written to a file and the tests that follow.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.wroteFile);
    EXPECT_EQ(readAll(out), previous);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].text.startsWith(QStringLiteral("语音文件写入失败：") + out));
    EXPECT_EQ(entriesInFolder(), QStringList({"008.mp3", "a.mp3"}));
}

// A disk that takes no voice file: the message names the cause (a short write on a full disk
// gives no error code, and Qt alone says "Unknown error"), the old file stays, and no temporary
// file is left behind.
TEST_F(VoiceBuildTest, AFileSystemThatTakesNoWriteIsNamed) {
    QStringList slotPaths = noSlots();
    // 614400 - 255 = 614145 bytes, more than the 524288 the disk below is made with. The slot file
    // itself lies in the fixture's folder, not on that disk.
    slotPaths[0] = slotFile("a.mp3", pattern(600 * 1024, 1));
    const QByteArray previous = pattern(700, 9);

    {
        test::ScratchMount disk(512 * 1024);
        ZARVO_SKIP_UNLESS_MOUNTED(disk);
        const QString out = disk.filePath(QStringLiteral("009.mp3"));
        QFile old(out);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(previous);
        old.close();
        const VoiceBuildResult r = build(out, slotPaths);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.writeFailed);
        EXPECT_FALSE(r.wroteFile);
        EXPECT_EQ(r.error,
                  QStringLiteral("语音文件写入失败：") + out + QStringLiteral("（磁盘已满）"));
        EXPECT_EQ(texts(), QStringList{r.error});
        EXPECT_EQ(readAll(out), previous);
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"009.mp3"});
    }

    notices.clear();
    QTemporaryDir source;
    // The old file is put into the source folder before the view exists, since nothing can be
    // written through a read-only view; it then appears there under the same name.
    QFile old(source.filePath(QStringLiteral("010.mp3")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(previous);
    old.close();
    test::ScratchMount view(source.path());
    ZARVO_SKIP_UNLESS_MOUNTED(view);
    const QString out = view.filePath(QStringLiteral("010.mp3"));
    const VoiceBuildResult r = build(out, slotPaths);
    EXPECT_TRUE(r.writeFailed);
    EXPECT_EQ(r.error,
              QStringLiteral("语音文件写入失败：") + out + QStringLiteral("（文件系统为只读）"));
    EXPECT_EQ(readAll(out), previous);
}

// A build left pending shows nothing; its commit returns the failing write's notice for the
// caller to show, or nothing once the file is in place.
TEST_F(VoiceBuildTest, ACommitReturnsItsFailureAsANotice) {
    QStringList slotPaths = noSlots();
    slotPaths[1] = slotFile("a.mp3", pattern(600, 1));
    const QString folder = dir.filePath(QStringLiteral("VAVOR_00"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString out = folder + QStringLiteral("/001.mp3");

    // Called directly and not through build(), because CommitVoiceFile needs this very result: it
    // puts the pending file in place and updates the flags in it.
    VoiceBuildResult placed = BuildVoiceFile(out, slotPaths, VoicePlacement::Later);
    ASSERT_TRUE(placed.ok);
    EXPECT_TRUE(placed.notices.empty());
    EXPECT_EQ(CommitVoiceFile(placed, out), std::nullopt);
    EXPECT_TRUE(placed.wroteFile);
    EXPECT_EQ(readAll(out), pattern(600, 1).mid(255));
    EXPECT_EQ(CommitVoiceFile(placed, out), std::nullopt);  // nothing pending any more

    VoiceBuildResult lost = BuildVoiceFile(out, slotPaths, VoicePlacement::Later);
    ASSERT_TRUE(lost.pending);
    ASSERT_TRUE(QDir(folder).removeRecursively());  // the place is gone before the commit
    const std::optional<Notice> failed = CommitVoiceFile(lost, out);
    ASSERT_TRUE(failed.has_value());
    EXPECT_TRUE(failed->text.startsWith(QStringLiteral("语音文件写入失败：") + out))
        << failed->text.toStdString();
    EXPECT_EQ(failed->title, QStringLiteral("警告"));
    EXPECT_EQ(failed->icon, MsgIcon::Error);
    EXPECT_TRUE(lost.writeFailed);
    EXPECT_FALSE(lost.wroteFile);
    EXPECT_EQ(lost.error, failed->text);
    // The commit also adds its notice to the result, so a caller that shows both the returned
    // notice and the list would show it twice.
    EXPECT_EQ(lost.notices, Notices{*failed});
}

}  // namespace
}  // namespace zarvo
