#include "operations/SaveCommands.h"

#include "model/ZvcExport.h"
#include "operations/WorkspaceFixture.h"

#include <QFile>

namespace zarvo {
namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SaveTest : public test::WorkspaceFixture {
protected:
    QString exportPath(const QString& name) const { return dir.filePath(name); }
};

TEST_F(SaveTest, SaveWithoutAZvcNameAsksForAPath) {
    for (const QString& current : {QString(), QStringLiteral("一楼"), QStringLiteral("a.ZVC")}) {
        ws->setCurrentName(current);
        files.filters.clear();
        prompter.shown.clear();
        const QString path = exportPath(QStringLiteral("导出.zvc"));
        files.saveAnswers.push_back(path);
        ASSERT_TRUE(Save(*ws)) << current.toStdString();
        EXPECT_EQ(files.filters, QStringList{kZvcFilter});
        EXPECT_EQ(ws->currentName(), path);
        EXPECT_EQ(readAll(path), QByteArray("pelorix\r\n"));
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("文件保存成功！")});
    }
}

TEST_F(SaveTest, SaveWithAZvcNameWritesWithoutADialog) {
    const QString path = exportPath(QStringLiteral("x.zvc"));
    ws->setCurrentName(path);
    ASSERT_TRUE(Save(*ws));
    EXPECT_TRUE(files.filters.isEmpty());
    EXPECT_EQ(readAll(path), QByteArray("pelorix\r\n"));
}

TEST_F(SaveTest, CancelledSaveChangesNothing) {
    ws->setCurrentName(QStringLiteral("一楼"));
    EXPECT_FALSE(Save(*ws));
    EXPECT_EQ(ws->currentName(), QStringLiteral("一楼"));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(SaveTest, UnwritablePathIsReported) {
    files.saveAnswers.push_back(exportPath(QStringLiteral("nofolder/x.zvc")));
    EXPECT_FALSE(Save(*ws));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("文件写入失败!")});
}

TEST_F(SaveTest, SaveAsOnlyRenames) {
    const QString first = exportPath(QStringLiteral("first.zvc"));
    ws->setCurrentName(first);
    const QString second = exportPath(QStringLiteral("second.zvc"));
    files.saveAnswers.push_back(second);
    ASSERT_TRUE(SaveAs(*ws));
    EXPECT_EQ(files.filters, QStringList{kZvcFilter});  // asked even with a zvc name
    EXPECT_EQ(ws->currentName(), second);
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(prompter.shown.empty());

    EXPECT_FALSE(SaveAs(*ws));  // cancelled
    EXPECT_EQ(ws->currentName(), second);
}

}  // namespace
}  // namespace zarvo
