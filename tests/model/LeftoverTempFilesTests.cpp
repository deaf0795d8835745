#include "model/LeftoverTempFiles.h"

#include "model/ConfigFileLock.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

QString makeFile(const QString& path, const QDateTime& modified) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.flush();  // else the write on closing would set the time again
    EXPECT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    return path;
}

// The patterns are the ones QSaveFile and QTemporaryFile use for a named temporary file (where
// the file system offers unnamed ones, a kill leaves nothing behind at all).
TEST(LeftoverTempFiles, NamesTheTemporaryFileOfAnUnfinishedSave) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* target : {"001.mp3", "site.zvc", "all.json"}) {
        const QString t = QString::fromLatin1(target);
        QSaveFile save(dir.filePath(t));
        ASSERT_TRUE(save.open(QIODevice::WriteOnly));
        save.write("partial");
        const QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        ASSERT_LE(names.size(), 1) << target;
        for (const QString& name : names)
            EXPECT_TRUE(isLeftoverTempName(name, t)) << name.toStdString();
        save.cancelWriting();
    }
    // Many names, so that every kind of character QTemporaryFile puts in is seen.
    for (int i = 0; i < 50; ++i) {
        QTemporaryFile f(dir.filePath(QStringLiteral("001.mp3.XXXXXX")));
        ASSERT_TRUE(f.open());
        EXPECT_TRUE(isLeftoverTempName(QFileInfo(f.fileName()).fileName(), "001.mp3"))
            << f.fileName().toStdString();
    }
    for (const char* name : {"001.mp3", "001.mp3.bak", "001.mp3.old001", "002.mp3.AbcDef",
                             "001.mp3.AbcDe", "001.mp3.AbcDefG"})
        EXPECT_FALSE(isLeftoverTempName(QString::fromLatin1(name), "001.mp3")) << name;
}

// A table of files a killed copy leaves (they go) and files of the user's own that look like
// them, or leftovers in places the program never writes them (they stay).
TEST(LeftoverTempFiles, RemovesTheProgramsOwnLeftoversInTheirPlacesOnly) {
    QTemporaryDir dir, outside;
    ASSERT_TRUE(dir.isValid() && outside.isValid());
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime old = now.addSecs(-2 * 60 * 60);
    const QDateTime fresh = now.addSecs(-60);
    struct Case {
        const char* path;
        bool goes;
        bool isFresh = false;
    };
    const std::vector<Case> cases = {
        // A voice file being built, the window's undo copy, an edit's kept files: at any age.
        {"大厅/VAVOR_00/001.mp3.AbcDef", true},
        {"大厅/VAVOR_00/002.mp3.QwErTy", true, true},
        {"大厅/VAVOR_00/003.mp3.undo-AbCdEf", true, true},
        {"大厅/VAVOR_01/.004.mp3.zarvo-kept", true},
        {"大厅/VAVOR_01/.005.mp3.zarvo-none", true},
        // Saves beside their place: the export's copy and a save into the program folder.
        {"site/site.zvc.AbcDef", true},
        {"site.zvc.XyZabc", true},
        {"全部.json.AbcDef", true},
        {"表.csv.AbcDef", true},
        {"site/site.zvc.QwErTy", false, true},  // another copy may be saving it now
        {"all.json.AbcDef", false, true},
        // The user's own files.
        {"大厅/VAVOR_00/greeting.mp3.backup", false},
        {"大厅/VAVOR_00/001.mp3.old001", false},
        {"大厅/VAVOR_00/001.mp3", false},
        {"大厅/VAVOR_00/001.mp3.bak", false},
        {"大厅/VAVOR_00/sub/001.mp3.AbcDef", false},
        {"大厅/site.zvc.old001", false},
        {"大厅/other.zvc.AbcDef", false},
        {"大厅/001.mp3.AbcDef", false},
        {"site.zvc.old001", false},
        {"notes.doc.AbcDef", false},
        {"backups/20240101-120000.json.AbcDef", false},
        {"Database/MMZarvo.db.AbcDef", false},
        {".copy-AbcDef.txt", false},
        // Another running copy has 前台 open: its voice folders are its own.
        {"前台/VAVOR_00/001.mp3.AbcDef", false},
        {"前台/VAVOR_00/.001.mp3.zarvo-kept", false},
    };
    for (const Case& c : cases)
        makeFile(dir.filePath(QString::fromUtf8(c.path)), c.isFresh ? fresh : old);
    // Folders set aside by a change: one whose change is over, one a change still needs.
    makeFile(dir.filePath(".copy-AbcDef/VAVOR_00/001.mp3"), old);
    makeFile(dir.filePath(".remove-QwErTy/VAVOR_00/001.mp3"), old);
    makeFile(dir.filePath(".remove-Needed/VAVOR_00/001.mp3"), old);
    makeFile(dir.filePath(".copy-x/001.mp3"), old);
    const QString neededKept = makeFile(dir.filePath("大厅/VAVOR_02/.006.mp3.zarvo-kept"), old);
    const QString elsewhere = makeFile(outside.filePath("VAVOR_00/003.mp3.AbcDef"), old);
    // A link inside the folder to a leftover elsewhere is not followed.
    ASSERT_TRUE(QFile::link(outside.path(), dir.filePath("link")));
    ConfigFileLock otherCopy(dir.path());
    ASSERT_TRUE(otherCopy.acquire(QStringLiteral("前台")));

    const QString folder = dir.path() + QLatin1Char('/');
    const QStringList keep = {dir.filePath(".remove-Needed"), neededKept};
    EXPECT_EQ(removeLeftoverTempFiles(folder, keep, now), 11);
    for (const Case& c : cases)
        EXPECT_EQ(QFile::exists(dir.filePath(QString::fromUtf8(c.path))), !c.goes) << c.path;
    EXPECT_FALSE(QFile::exists(dir.filePath(".copy-AbcDef")));
    EXPECT_FALSE(QFile::exists(dir.filePath(".remove-QwErTy")));
    EXPECT_TRUE(QFile::exists(dir.filePath(".remove-Needed/VAVOR_00/001.mp3")));
    EXPECT_TRUE(QFile::exists(dir.filePath(".copy-x/001.mp3")));
    EXPECT_TRUE(QFile::exists(neededKept));
    EXPECT_TRUE(QFile::exists(elsewhere));
}

}  // namespace
}  // namespace zarvo
