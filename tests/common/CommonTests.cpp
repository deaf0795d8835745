/*
 * Tests the basic services the rest of the program builds on: GBK text conversion, stored
 * settings, the virtual clock, the choice of the program's folder, and the search for shipped
 * files. The folder and file tests build small trees in temporary folders and compare the path
 * found, where an empty path means not found. Two of the data file tests use the real build
 * instead, so the test program has to run from its build tree. Environment variables and the umask
 * belong to the whole process, so a test that changes them can affect the ones after it.
 */
#include "common/Clock.h"
#include "common/DataFiles.h"
#include "common/GbkText.h"
#include "common/ProgramFolder.h"
#include "common/Settings.h"
#include "common/SettingsKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zarvo;

TEST(GbkText, CountsChineseAsTwoBytesAndRefusesUnencodable) {
    EXPECT_EQ(gbk::byteLength(QStringLiteral("AB")), 2);
    EXPECT_EQ(gbk::byteLength(QStringLiteral("呼叫")), 4);
    // Two bytes for the Chinese character and one for the letter. A text that GBK cannot hold
    // gives -1 rather than a partial count.
    EXPECT_EQ(gbk::byteLength(QStringLiteral("呼a")), 3);
    EXPECT_EQ(gbk::byteLength(QString::fromUtf8("\xF0\x9F\x98\x80")), -1);  // emoji
    const auto bytes = gbk::encode(QStringLiteral("静止"));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(gbk::decode(*bytes), QStringLiteral("静止"));
}

// The encoder is kept between calls: a text that cannot be encoded leaves nothing behind for
// the next one, and every text, ASCII included, has the bytes a fresh GBK encoder gives it.
TEST(GbkText, EveryTextHasTheBytesOfAFreshEncoder) {
    // All 128 ASCII characters, starting with the zero character, so a conversion that stops at a
    // terminator would come out short.
    QString everyAscii;
    for (char16_t c = 0; c < 0x80; ++c) everyAscii.append(QChar(c));
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The order matters: each text with the emoji is followed by one that can be encoded, which
    // would show an error state left in the kept encoder. "A" plus the emoji fails after a
    // character has already been converted.
    const QString texts[] = {QString(),
                             everyAscii,
                             QStringLiteral("VAVOR_01"),
                             QStringLiteral("静止"),
                             emoji,
                             QStringLiteral("呼a"),
                             QStringLiteral("A") + emoji,
                             QStringLiteral("€·＋"),
                             QStringLiteral("一二三四五六")};
    for (const QString& text : texts) {
        // Made anew for each text, so hasError() speaks of this text alone.
        QStringEncoder fresh("GBK", QStringConverter::Flag::Stateless);
        ASSERT_TRUE(fresh.isValid());
        // Qt's encode() returns a proxy that does its work when converted. Storing it as a
        // QByteArray makes that happen before hasError() is read; with auto the error would not be
        // known yet.
        const QByteArray expected = fresh.encode(text);
        const auto bytes = gbk::encode(text);
        if (fresh.hasError()) {
            EXPECT_FALSE(bytes.has_value()) << text.toStdString();
            EXPECT_EQ(gbk::byteLength(text), -1) << text.toStdString();
        } else {
            ASSERT_TRUE(bytes.has_value()) << text.toStdString();
            EXPECT_EQ(*bytes, expected) << text.toStdString();
            EXPECT_EQ(gbk::byteLength(text), expected.size()) << text.toStdString();
        }
    }
}

TEST(IniSettings, MissingValuesGiveDefaultsAndWritesPersist) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Zarvo.ini"));
    {
        // The inner block destroys this object before the file is opened again, so the values read
        // at the end come from disk and not from memory.
        IniSettings s(path);
        EXPECT_EQ(profile::sound(s), 9);
        EXPECT_EQ(profile::time(s), 60);
        EXPECT_EQ(profile::pause(s), 30);
        EXPECT_EQ(profile::num(s), 8);
        EXPECT_EQ(profile::voice(s), 0);
        EXPECT_EQ(profile::keyNum(s), QStringLiteral("1"));
        EXPECT_EQ(profile::searchText(s, keys::kPinlv), QStringLiteral("无"));
        // Without a stored value the time passed in supplies the default. An invalid QTime reports
        // -1 for its parts, and that comes through unchanged.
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
    // Two seconds after 23:59:59 is 00:00:01, so the time of day wraps instead of becoming
    // invalid.
    clock.advance(2000);  // past midnight
    EXPECT_EQ(clock.timeOfDay(), QTime(0, 0, 1));
    clock.advance(3LL * 24 * 60 * 60 * 1000);  // whole days later
    EXPECT_EQ(clock.timeOfDay(), QTime(0, 0, 1));
    // An invalid time of day can be set on purpose and stays invalid while virtual time moves on.
    clock.setTimeOfDay(QTime());
    clock.sleepMs(10);
    EXPECT_FALSE(clock.timeOfDay().isValid());
}

// The date the backups are named with moves on at each midnight of the time of day.
TEST(VirtualClock, LocalDateTimeMovesOnPastMidnight) {
    VirtualClock clock;
    EXPECT_EQ(clock.localDateTime(), QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    clock.setDate(QDate(2026, 12, 31));
    clock.setTimeOfDay(QTime(23, 59, 59));
    EXPECT_EQ(clock.localDateTime(), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    // Crossing midnight moves the date as well, here over the end of the year. The three whole
    // days added next lead from January 1 to January 4 at the same time of day.
    clock.advance(2000);
    EXPECT_EQ(clock.localDateTime(), QDateTime(QDate(2027, 1, 1), QTime(0, 0, 1)));
    clock.advance(3LL * 24 * 60 * 60 * 1000);
    EXPECT_EQ(clock.localDateTime(), QDateTime(QDate(2027, 1, 4), QTime(0, 0, 1)));
}

TEST(ProgramFolder, HomeWinsThenPortableThenXdg) {
    QTemporaryDir home, exe, xdg;
    EXPECT_EQ(resolveProgramFolder(home.path(), exe.path()), home.path() + QLatin1Char('/'));
    // A Database folder beside the executable marks a portable copy, which is then its own program
    // folder.
    QDir(exe.path()).mkdir(QStringLiteral("Database"));
    EXPECT_EQ(resolveProgramFolder({}, exe.path()), exe.path() + QLatin1Char('/'));
    qputenv("XDG_DATA_HOME", xdg.path().toUtf8());
    // The home folder stands in as the executable's folder here. It has no Database folder, so the
    // search goes on to XDG_DATA_HOME.
    const QString f = resolveProgramFolder({}, home.path());
    EXPECT_EQ(f, xdg.path() + QStringLiteral("/Lumaro/Zarvo/"));
    EXPECT_TRUE(QDir(f).exists());
    // The returned folder ends with a slash, which lets file names be appended to it directly.
    EXPECT_EQ(databasePath(f), f + QStringLiteral("Database/MMZarvo.db"));
}

namespace {
// Gives the permission bits together with the set-id and sticky bits, so an unexpected special bit
// also fails a comparison. A folder that cannot be read with stat gives 0, which matches none of
// the modes expected below.
mode_t folderMode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}
}  // namespace

// The program's own folders hold the site's tables and the host's backups: made private
// whatever the umask. A folder the user chose keeps the mode the user's umask gives.
TEST(ProgramFolder, TheFoldersItMakesArePrivateAndAChosenOneKeepsItsMode) {
    QTemporaryDir tmp;
    // Both the variable and the umask are process-wide, so the old values are kept and put back at
    // the end. A umask of 0022 turns the usual 0777 into the 0755 expected for the chosen folder.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const mode_t oldMask = ::umask(0022);
    qputenv("XDG_DATA_HOME", tmp.filePath(QStringLiteral("data")).toUtf8());
    const QString f = resolveProgramFolder({}, tmp.filePath(QStringLiteral("bin")));
    EXPECT_EQ(f, tmp.filePath(QStringLiteral("data/Lumaro/Zarvo/")));
    // Each level is checked, because a parent created along the way could otherwise be left with
    // the wider mode of the umask.
    for (const char* made : {"data", "data/Lumaro", "data/Lumaro/Zarvo"})
        EXPECT_EQ(folderMode(tmp.filePath(made)), 0700u) << made;
    EXPECT_EQ(folderMode(tmp.path()), 0700u);  // QTemporaryDir's own, untouched

    const QString chosen = tmp.filePath(QStringLiteral("chosen"));
    EXPECT_EQ(resolveProgramFolder(chosen, {}), chosen + QLatin1Char('/'));
    EXPECT_EQ(folderMode(chosen), 0755u);
    // 0750 is neither the private mode nor what the umask gives, so a second call that touched the
    // mode would show.
    ASSERT_EQ(::chmod(QFile::encodeName(chosen).constData(), 0750), 0);
    resolveProgramFolder(chosen, {});
    EXPECT_EQ(folderMode(chosen), 0750u);

    // Exactly 0700 under any umask, and an existing folder is left as it is.
    for (const mode_t mask : {mode_t(0), mode_t(0777)}) {
        ::umask(mask);
        const QString made = tmp.filePath(QStringLiteral("mask%1/a/b").arg(mask, 0, 8));
        ASSERT_TRUE(makePrivateFolder(made));
        EXPECT_EQ(folderMode(made), 0700u);
        EXPECT_EQ(folderMode(tmp.filePath(QStringLiteral("mask%1").arg(mask, 0, 8))), 0700u);
    }
    ::umask(0022);
    EXPECT_TRUE(makePrivateFolder(chosen));
    EXPECT_EQ(folderMode(chosen), 0750u);
    // A folder cannot be created below a plain file, so this is a failure that does not depend on
    // permissions.
    QFile plain(tmp.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    EXPECT_FALSE(makePrivateFolder(plain.fileName() + QStringLiteral("/x")));

    ::umask(oldMask);
    // A variable that was not set before is removed again rather than left with an empty value.
    if (oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
}

// -- Shipped data files ------------------------------------------------------------------------

namespace {
// Creates an empty file, making its parent folders first because QFile does not. A failed ASSERT
// leaves this helper but not the test that called it.
void makeFile(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
}  // namespace

TEST(DataFiles, InstalledCopyFirstThenTheSourceTreeOnlyFromTheBuildTree) {
    QTemporaryDir tmp;
    const QString t = tmp.path();
    // An installed prefix, a source tree with its build tree, and a bare folder.
    makeFile(t + "/prefix/share/zarvo/help/zh_CN/index.html");
    makeFile(t + "/prefix/lib/udev/rules.d/70-zarvo-host.rules");
    QDir().mkpath(t + "/prefix/bin");
    makeFile(t + "/src/help/zh_CN/index.html");
    makeFile(t + "/src/res/70-zarvo-host.rules");
    QDir().mkpath(t + "/build/src/app");
    // Its path begins with the same characters as the build tree's, so a plain prefix comparison
    // without a folder boundary would wrongly accept it.
    QDir().mkpath(t + "/build-other/src/app");
    QDir().mkpath(t + "/empty-src");
    QDir().mkpath(t + "/elsewhere");

    struct Case {
        const char* name;
        QString exe, source, binary;
        QString help, rule;
    };
    // Installed files are looked up relative to the executable: from prefix/bin, ../share/zarvo
    // leads to prefix/share/zarvo. The source tree counts only for an executable inside the build
    // tree, so the copied program finds nothing although the source files exist.
    const Case cases[] = {
        {"installed", t + "/prefix/bin", t + "/src", t + "/build", t + "/prefix/share/zarvo/help",
         t + "/prefix/lib/udev/rules.d/70-zarvo-host.rules"},
        {"installed, exe folder given with a trailing slash and dots", t + "/prefix/bin/../bin/",
         t + "/src", t + "/build", t + "/prefix/share/zarvo/help",
         t + "/prefix/lib/udev/rules.d/70-zarvo-host.rules"},
        {"build tree", t + "/build/src/app", t + "/src", t + "/build", t + "/src/help",
         t + "/src/res/70-zarvo-host.rules"},
        {"build tree itself", t + "/build", t + "/src", t + "/build", t + "/src/help",
         t + "/src/res/70-zarvo-host.rules"},
        {"build tree, source tree without the files", t + "/build/src/app", t + "/empty-src",
         t + "/build", QString(), QString()},
        {"a folder whose name only starts like the build tree's", t + "/build-other/src/app",
         t + "/src", t + "/build", QString(), QString()},
        {"a copied program", t + "/elsewhere", t + "/src", t + "/build", QString(), QString()},
        {"no executable folder", QString(), t + "/src", t + "/build", QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled by position: the executable's folder, the data and rule folders relative to it,
        // the source tree, the build tree, and the module folder. Several are strings, so a
        // swapped pair would still compile.
        const DataLayout layout{c.exe,
                                QStringLiteral("../share/zarvo"),
                                QStringLiteral("../lib/udev/rules.d"),
                                c.source,
                                c.binary,
                                QStringLiteral("../lib/zarvo")};
        EXPECT_EQ(findHelpFolder(layout), c.help);
        EXPECT_EQ(findUdevRule(layout), c.rule);
    }
}

TEST(DataFiles, ModuleInstalledFirstThenTheBuildTreesOnlyFromTheBuildTree) {
    QTemporaryDir tmp;
    const QString t = tmp.path();
    const QString file = QStringLiteral("libzarvo_audio.so");
    makeFile(t + "/prefix/lib/zarvo/" + file);
    QDir().mkpath(t + "/prefix/bin");
    makeFile(t + "/build/modules/" + file);
    QDir().mkpath(t + "/build/bench");
    QDir().mkpath(t + "/bare/bin");
    QDir().mkpath(t + "/bare-build/tests/app");

    struct Case {
        const char* name;
        QString exe, binary, expected;
    };
    // Unlike the help, a module that is not installed is taken from the build tree's modules
    // folder and not from the source tree. The third case has such a module in the build tree but
    // runs outside it, the fourth runs inside a build tree that has none; both get an empty path.
    const Case cases[] = {
        {"installed", t + "/prefix/bin", t + "/build", t + "/prefix/lib/zarvo/" + file},
        {"build tree", t + "/build/bench", t + "/build", t + "/build/modules/" + file},
        {"installed elsewhere without the module", t + "/bare/bin", t + "/build", QString()},
        {"a build tree without the module", t + "/bare-build/tests/app", t + "/bare-build",
         QString()},
        {"no executable folder", QString(), t + "/build", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataLayout layout{c.exe,
                                QStringLiteral("../share/zarvo"),
                                QStringLiteral("../lib/udev/rules.d"),
                                t + "/src",
                                c.binary,
                                QStringLiteral("../lib/zarvo")};
        EXPECT_EQ(findModule(layout, file), c.expected);
    }
}

TEST(DataFiles, ThisBuildFindsItsOwnHelpFromTheBuildTree) {
    const DataLayout layout = DataLayout::forExecutable(QCoreApplication::applicationDirPath());
    const QString folder = findHelpFolder(layout);
    // cleanPath() puts the expected path in normal form, since only the text of the two paths is
    // compared.
    EXPECT_EQ(folder, QDir::cleanPath(layout.sourceDir + "/help"));
    EXPECT_TRUE(QFileInfo(helpDocument(folder, QLocale::c())).isFile());
    EXPECT_TRUE(QFileInfo(helpDocument(folder, QLocale(QLocale::English))).isFile());
}

// The shipped rule gives the seat's user the host's hidraw node and nothing else (not the raw
// USB device node), and the help documents quote it as it is.
TEST(DataFiles, TheShippedUdevRuleMatchesTheHostsHidrawNodeOnly) {
    // ATTRS also looks at parent devices, which is needed because the USB ids belong to a parent
    // of the hidraw node. The uaccess tag grants access to the user logged in at the seat.
    const QString kRule = QStringLiteral(
        "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"0483\", ATTRS{idProduct}==\"1234\", "
        "TAG+=\"uaccess\"");
    const DataLayout layout = DataLayout::forExecutable(QCoreApplication::applicationDirPath());
    QFile rules(findUdevRule(layout));
    ASSERT_TRUE(rules.open(QIODevice::ReadOnly)) << rules.fileName().toStdString();
    QStringList ruleLines;
    // Blank lines and comments are dropped and the remaining list is compared as a whole, so a
    // second rule in the file fails the test as well.
    for (const QString& line : QString::fromUtf8(rules.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#'))) ruleLines << line;
    }
    EXPECT_EQ(ruleLines, QStringList{kRule});

    const QString help = findHelpFolder(layout);
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English)}) {
        QFile document(helpDocument(help, locale));
        ASSERT_TRUE(document.open(QIODevice::ReadOnly)) << document.fileName().toStdString();
        const QString text = QString::fromUtf8(document.readAll());
        // The document is searched as raw text, so the rule has to stand in it on one line with
        // plain quotation marks, not HTML entities.
        EXPECT_TRUE(text.contains(kRule)) << document.fileName().toStdString();
        // SUBSYSTEMS would match the subsystem of a parent device too, and so could cover more
        // than the hidraw node.
        EXPECT_FALSE(text.contains(QStringLiteral("SUBSYSTEMS==")))
            << document.fileName().toStdString();
    }
}

TEST(DataFiles, HelpDocumentFollowsTheLanguageWithChineseForEveryOtherLocale) {
    QTemporaryDir both, chineseOnly, none;
    makeFile(both.filePath("zh_CN/index.html"));
    makeFile(both.filePath("en/index.html"));
    makeFile(chineseOnly.filePath("zh_CN/index.html"));
    struct Case {
        QString folder;
        QLocale locale;
        QString expected;
    };
    // The language decides and not the territory, so both English locales get the same document.
    // An English locale falls back to Chinese when that is the only document there; a folder
    // without documents, or no folder, gives an empty path.
    const Case cases[] = {
        {both.path(), QLocale(QLocale::English, QLocale::UnitedStates),
         both.filePath("en/index.html")},
        {both.path(), QLocale(QLocale::English, QLocale::UnitedKingdom),
         both.filePath("en/index.html")},
        {both.path(), QLocale(QLocale::Chinese, QLocale::China), both.filePath("zh_CN/index.html")},
        {both.path(), QLocale(QLocale::German, QLocale::Germany),
         both.filePath("zh_CN/index.html")},
        {both.path(), QLocale::c(), both.filePath("zh_CN/index.html")},
        {chineseOnly.path(), QLocale(QLocale::English), chineseOnly.filePath("zh_CN/index.html")},
        {none.path(), QLocale(QLocale::English), QString()},
        {QString(), QLocale::c(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.folder + " " + c.locale.name()));
        EXPECT_EQ(helpDocument(c.folder, c.locale), c.expected);
    }
}
