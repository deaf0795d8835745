#include "AppFixture.h"

#include "operations/TableLoader.h"

#include <QAction>
#include <QFile>

namespace zarvo::test {
namespace {

class SiteSheetWindow : public AppFixture {};

// 文件 → 打印对照表… without a printer: the save dialog, then the PDF of the open file.
TEST_F(SiteSheetWindow, TheFileMenuWritesTheOpenFilesSheet) {
    CZarvoDlg& w = shownWithStore();
    QAction* print = w.action(CZarvoDlg::CmdPrintSheet);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->text(), QStringLiteral("打印对照表…"));

    // No file open: said so, nothing asked.
    print->trigger();
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("请先新建或打开一个配置文件再打印对照表！")});
    EXPECT_TRUE(files.filters.isEmpty());

    prompter.shown.clear();
    ws->file.open(QStringLiteral("大厅"), CurrentFile::Lock::None);
    ws->store.InsertLearnedKey(QStringLiteral("0A3F7"), QStringLiteral("1"),
                               QStringLiteral("大厅"));
    LoadTable(*ws);
    const QString pdf = home.filePath(QStringLiteral("大厅.pdf"));
    files.saveAnswers.push_back(pdf);
    print->trigger();
    EXPECT_EQ(files.filters, QStringList{QStringLiteral("PDF 文件(*.pdf)")});
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("对照表已保存到 ") + pdf});
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");
}

}  // namespace
}  // namespace zarvo::test
