#include "operations/CreateDialogLogic.h"

#include "support/Fakes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

using Mode = CreateDialogLogic::Mode;

// Each message of the name dialog is shown once, with the program's title and an OK button, in
// the order the user meets them; an accepted name shows nothing.
TEST(CreateDialogLogic, ShowsTheMessagesOfTheNameChoice) {
    QTemporaryDir folder;  // a program folder without a database
    ASSERT_TRUE(folder.isValid());
    ScriptedPrompter prompter;
    CreateDialogLogic open(Mode::Open, folder.path() + QLatin1Char('/'), prompter);
    open.start();
    EXPECT_FALSE(open.confirm());
    open.setNameBox(QStringLiteral("任何"));
    EXPECT_FALSE(open.confirm());

    CreateDialogLogic fresh(Mode::New, folder.path() + QLatin1Char('/'), prompter);
    fresh.setNameBox(QStringLiteral("任何"));
    EXPECT_TRUE(fresh.confirm());
    EXPECT_EQ(fresh.name(), QStringLiteral("任何"));

    EXPECT_EQ(prompter.texts(),
              (QStringList{
                  QStringLiteral("无法找到数据库文件"),
                  QStringLiteral("请填写文件名称再进行操作！"),
                  QStringLiteral("要打开的文件在 已存在文件 列表中不存在，请核对后再打开！"),
              }));
    for (const Shown& s : prompter.shown) {
        EXPECT_EQ(s.title, kAppTitle) << s.text.toStdString();
        EXPECT_EQ(s.icon, MsgIcon::None) << s.text.toStdString();
        EXPECT_EQ(s.buttons, MsgButtons::Ok) << s.text.toStdString();
    }
}

}  // namespace
}  // namespace zarvo::test
