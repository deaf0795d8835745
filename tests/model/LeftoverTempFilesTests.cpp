#include "model/LeftoverTempFiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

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

// The pattern is the one QSaveFile uses for a named temporary file (where the file system
// offers unnamed ones, a kill leaves nothing behind at all).
TEST(LeftoverTempFiles, NamesTheTemporaryFileOfAnUnfinishedSave) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* target : {"001.mp3", "site.zvc"}) {
        QSaveFile save(dir.filePath(QString::fromLatin1(target)));
        ASSERT_TRUE(save.open(QIODevice::WriteOnly));
        save.write("partial");
        const QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        ASSERT_LE(names.size(), 1) << target;
        for (const QString& name : names) EXPECT_TRUE(isLeftoverTempName(name)) << name.toStdString();
        save.cancelWriting();
    }
    for (const char* name : {"001.mp3.Ab12Cd", "site.zvc.q1W2e3"})
        EXPECT_TRUE(isLeftoverTempName(QString::fromLatin1(name))) << name;
    for (const char* name : {"001.mp3", "site.zvc", "001.mp3.bak", "a.wav.Ab12Cd", "x.mp3.Ab12C"})
        EXPECT_FALSE(isLeftoverTempName(QString::fromLatin1(name))) << name;
}

TEST(LeftoverTempFiles, RemovesOnlyOldOnesInsideTheFolder) {
    QTemporaryDir dir, outside;
    ASSERT_TRUE(dir.isValid() && outside.isValid());
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime old = now.addSecs(-2 * 60 * 60);
    const QString stale = makeFile(dir.filePath("大厅/VAVOR_00/001.mp3.Ab12Cd"), old);
    const QString staleExport = makeFile(dir.filePath("site.zvc.Zz99yy"), old);
    const QString fresh = makeFile(dir.filePath("大厅/VAVOR_00/002.mp3.Qw12Er"), now.addSecs(-60));
    const QString voice = makeFile(dir.filePath("大厅/VAVOR_00/001.mp3"), old);
    const QString elsewhere = makeFile(outside.filePath("003.mp3.Ab12Cd"), old);
    // A link inside the folder to a leftover elsewhere is not followed.
    ASSERT_TRUE(QFile::link(outside.path(), dir.filePath("link")));

    EXPECT_EQ(removeLeftoverTempFiles(dir.path() + QLatin1Char('/'), now), 2);
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_FALSE(QFile::exists(staleExport));
    EXPECT_TRUE(QFile::exists(fresh));  // another running copy may be writing it
    EXPECT_TRUE(QFile::exists(voice));
    EXPECT_TRUE(QFile::exists(elsewhere));
}

}  // namespace
}  // namespace zarvo
