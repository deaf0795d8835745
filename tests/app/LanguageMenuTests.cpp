/*
 * Checks the language choice from both ends, the menu items and the stored setting. Tests trigger
 * an item or write the setting, then compare the check marks with what the settings hold and with
 * the messages the prompter recorded. The settings object outlives the window, so a test can drop
 * the window and see what a new one makes of the same settings.
 */
#include "AppFixture.h"
#include "common/SettingsKeys.h"
#include "operations/ProgramLanguage.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

class LanguageMenu : public AppFixture {
protected:
    // The command numbers whose items carry the check mark.
    std::vector<int> checked() {
        std::vector<int> out;
        for (int c : {CZarvoDlg::CmdLanguageAuto, CZarvoDlg::CmdLanguageChinese,
                      CZarvoDlg::CmdLanguageEnglish}) {
            QAction* a = window().action(c);
            EXPECT_NE(a, nullptr) << c;
            // EXPECT_NE lets the run go on, and ASSERT_NE cannot be used in a function that
            // returns a value, so a missing item has to be skipped here.
            if (a != nullptr && a->isChecked()) out.push_back(c);
        }
        return out;
    }
    QString stored() { return languageSetting(settings); }
};

TEST_F(LanguageMenu, SitsInTheHelpMenuUnderBothNames) {
    QAction* english = window().action(CZarvoDlg::CmdLanguageEnglish);
    ASSERT_NE(english, nullptr);
    // One associated object means the item was added to a single menu and to no toolbar, so
    // first() is that menu.
    ASSERT_EQ(english->associatedObjects().size(), 1);
    auto* menu = qobject_cast<QMenu*>(english->associatedObjects().first());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("语言/Language"));
    QStringList texts;
    for (QAction* a : menu->actions()) texts << a->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("跟随系统"), QStringLiteral("中文"),
                                  QStringLiteral("English")}));
    EXPECT_EQ(menu->menuAction()->associatedObjects().size(), 1);
    auto* help = qobject_cast<QMenu*>(menu->menuAction()->associatedObjects().first());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->title(), QStringLiteral("帮助(&H)"));
}

TEST_F(LanguageMenu, TheMarkShowsTheProfilesChoice) {
    struct Case {
        QString setting;
        int marked;
    };
    // An empty setting stands for a profile with nothing stored; "xx" is a value that is no known
    // language, and it too must mark the automatic item.
    const Case cases[] = {{QString(), CZarvoDlg::CmdLanguageAuto},
                          {kLanguageAuto, CZarvoDlg::CmdLanguageAuto},
                          {kLanguageChinese, CZarvoDlg::CmdLanguageChinese},
                          {kLanguageEnglish, CZarvoDlg::CmdLanguageEnglish},
                          {QStringLiteral("xx"), CZarvoDlg::CmdLanguageAuto}};
    for (const Case& c : cases) {
        // The old window goes before the settings change, so that checked() reads the marks of one
        // opened on the new value.
        dlg.reset();
        settings.values.clear();
        if (!c.setting.isEmpty()) {
            ASSERT_TRUE(setLanguageSetting(settings, c.setting));
        }
        // Comparing the whole list also fails when a second item is marked.
        EXPECT_EQ(checked(), std::vector<int>{c.marked}) << c.setting.toStdString();
    }
}

TEST_F(LanguageMenu, AChoiceIsStoredAndTakesEffectOnRestart) {
    window().action(CZarvoDlg::CmdLanguageEnglish)->trigger();
    EXPECT_EQ(stored(), kLanguageEnglish);
    EXPECT_EQ(checked(), std::vector<int>{CZarvoDlg::CmdLanguageEnglish});
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("语言的更改在程序重新启动后生效。"));

    window().action(CZarvoDlg::CmdLanguageAuto)->trigger();
    EXPECT_EQ(stored(), kLanguageAuto);
    EXPECT_EQ(checked(), std::vector<int>{CZarvoDlg::CmdLanguageAuto});
}

TEST_F(LanguageMenu, AChoiceThatCannotBeStoredLeavesTheMarkWhereItWas) {
    window().action(CZarvoDlg::CmdLanguageEnglish)->trigger();
    // Writes fail only from here on, so English is already stored as the choice to fall back to.
    // Triggering a checkable action moves its mark by itself, so the mark has to be put back after
    // the failure.
    settings.failWrites = true;
    window().action(CZarvoDlg::CmdLanguageChinese)->trigger();
    EXPECT_EQ(stored(), kLanguageEnglish);
    EXPECT_EQ(checked(), std::vector<int>{CZarvoDlg::CmdLanguageEnglish});
    // The first message belongs to the English choice that was stored; the failed one adds just
    // the failure text, with no restart notice.
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].text, MemorySettings::kFailureMessage);
}

}  // namespace
}  // namespace zarvo::test
