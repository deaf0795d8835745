/*
 * Checks how the program's language is picked, stored and put into effect, and that its texts
 * follow. A setting and a locale go into chooseLanguage, ChooseLanguage writes the setting, and a
 * Startup installs the result so that message texts change. The table from keyMessages serves both
 * languages: the same entries are compared with Chinese when no translation is installed and with
 * English while one is. An installed translation lasts as long as its Startup, so the order of
 * install, compare and reset matters.
 */
#include "common/WriteFailure.h"
#include "model/CurrentFile.h"
#include "model/GridRules.h"
#include "operations/ConfigFiles.h"
#include "operations/ContinuousLearning.h"
#include "operations/ProgramLanguage.h"
#include "operations/Startup.h"
#include "operations/TransferStatus.h"
#include "store/RelationStore.h"
#include "support/Fakes.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

TEST(ProgramLanguageTest, EnglishOnlyForAnEnglishLocaleOrWhenChosen) {
    struct Case {
        QString setting;
        QLocale locale;
        Language expected;
    };
    const QLocale c = QLocale::c();
    const QLocale enUs(QLocale::English, QLocale::UnitedStates);
    const QLocale enGb(QLocale::English, QLocale::UnitedKingdom);
    const QLocale zh(QLocale::Chinese, QLocale::China);
    const QLocale de(QLocale::German, QLocale::Germany);
    // The C locale is not English to Qt, so with the automatic setting it gives Chinese, just as
    // German does. An unset setting or an unknown one such as "fr" gives English with an English
    // locale, so it does not simply fall back to Chinese. An explicit setting wins over the locale
    // in both directions.
    const Case cases[] = {
        {kLanguageAuto, enUs, Language::English},
        {kLanguageAuto, enGb, Language::English},
        {kLanguageAuto, c, Language::Chinese},
        {kLanguageAuto, zh, Language::Chinese},
        {kLanguageAuto, de, Language::Chinese},
        {QString(), enUs, Language::English},
        {QStringLiteral("fr"), enGb, Language::English},
        {kLanguageChinese, enUs, Language::Chinese},
        {kLanguageEnglish, c, Language::English},
        {kLanguageEnglish, zh, Language::English},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(chooseLanguage(k.setting, k.locale), k.expected)
            << k.setting.toStdString() << " / " << k.locale.name().toStdString();
    }
}

TEST(ProgramLanguageTest, TheChoiceIsKeptInTheProfileAndTakesEffectAtTheNextStart) {
    MemorySettings settings;
    ScriptedPrompter prompter;
    EXPECT_EQ(languageSetting(settings), kLanguageAuto);
    EXPECT_TRUE(ChooseLanguage(settings, prompter, kLanguageEnglish));
    EXPECT_EQ(languageSetting(settings), kLanguageEnglish);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("语言的更改在程序重新启动后生效。"));

    // With writes refused the call returns false and the earlier choice stays, so the setting
    // still reads English after Chinese was asked for. The prompter keeps its earlier messages,
    // hence index 1 below, and the failure must come without a second restart notice.
    settings.failWrites = true;
    EXPECT_FALSE(ChooseLanguage(settings, prompter, kLanguageChinese));
    EXPECT_EQ(languageSetting(settings), kLanguageEnglish);
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].text, MemorySettings::kFailureMessage);
    EXPECT_EQ(prompter.shown[1].icon, MsgIcon::Error);
}

// Messages of the program, each made by the code that shows it, in Chinese and in English.
struct Message {
    const char* what;
    // A function and not a string, because the text depends on the translation installed when it
    // is called.
    std::function<QString()> text;
    QString chinese;
    QString english;
};

// The lambdas capture the structs by value, since these locals are gone once the table is
// returned. With 4 of 10 frames done, 6 count as not received, and 2500 ms left is shown as 3
// seconds, not 2.
std::vector<Message> keyMessages() {
    TransferStatus download;
    download.frames = 10;
    download.done = 4;
    download.percent = 40;
    download.msLeft = 2500;
    TransferStatus upload = download;
    upload.kind = TransferStatus::Kind::Upload;
    LearnedCaller caller;
    caller.code = QStringLiteral("1A2B3");
    caller.added = QStringList{QStringLiteral("1"), QStringLiteral("2")};
    caller.name = QStringLiteral("A01");
    return {
        {"file in use", [] { return kFileInUseMessage.text(); },
         QStringLiteral("此文件正在被编辑，不能再打开!"),
         QStringLiteral("This file is being edited elsewhere and cannot be opened again!")},
        {"no database", [] { return RelationStore::kOpenFailedMessage.text(); },
         QStringLiteral("无法找到mdb数据库文件，请确认后再进行操作！"),
         QStringLiteral("Cannot find the database file. Please check it and try again!")},
        {"display text rule", [] { return kDisplayTextMessage.text(); },
         QStringLiteral("最多可以输入四个字符(字符为A～Z,0～9,空格的组合)!!"),
         QStringLiteral("Enter at most four characters (A-Z, 0-9 and spaces)!!")},
        {"disk full", [] { return cause::kDiskFull.text(); }, QStringLiteral("磁盘已满"),
         QStringLiteral("the disk is full")},
        {"caption", [] { return CurrentFile(QString()).caption(); }, QStringLiteral("Lumaro1.0版"),
         QStringLiteral("Lumaro 1.0")},
        {"download progress", [download] { return transferText(download); },
         QStringLiteral("下载备份数据 40%，已发送 4/10 帧，预计剩余 3 秒"),
         QStringLiteral("Write Table to Host 40%, sent 4/10 frames, about 3 s left")},
        {"upload cancelled", [upload] { return cancelledText(upload); },
         QStringLiteral("已取消：已接收 4/10 帧，未接收 6 帧。没有保存任何数据。"),
         QStringLiteral("Cancelled: received 4/10 frames, 6 frames not received. Nothing was "
                        "saved.")},
        {"learned caller", [caller] { return describeLearnedCaller(caller); },
         QStringLiteral("呼叫器 1A2B3  已登记键值 1 2；名称 A01"),
         QStringLiteral("Caller 1A2B3  registered keys 1 2; name A01")},
    };
}

class InstalledLanguageTest : public ::testing::Test {
protected:
    // A start-up as either front makes it, run from the build tree, which holds the catalogue.
    Language install(const QString& setting, const QLocale& locale) {
        StartupOptions options;
        options.home = dir.filePath(QStringLiteral("home"));
        // The assignment destroys an earlier Startup before installLanguage runs on the new one,
        // so a second call in one test does not inherit the first one's translation.
        startup = std::make_unique<Startup>(options, QCoreApplication::applicationDirPath(),
                                            Startup::SimulatedTime::Virtual);
        // Fresh settings on each call: with an empty argument nothing is written, which leaves the
        // choice to the locale.
        MemorySettings settings;
        if (!setting.isEmpty()) {
            EXPECT_TRUE(setLanguageSetting(settings, setting));
        }
        return startup->installLanguage(settings, locale);
    }
    QTemporaryDir dir;
    // Declared after dir, so it is destroyed first, while the temporary folder still exists.
    std::unique_ptr<Startup> startup;
};

TEST_F(InstalledLanguageTest, WithoutATranslationTheMessagesAreTheChineseOnes) {
    EXPECT_EQ(install({}, QLocale::c()), Language::Chinese);
    for (const Message& m : keyMessages()) EXPECT_EQ(m.text(), m.chinese) << m.what;
}

TEST_F(InstalledLanguageTest, AnEnglishLocaleGetsTheEnglishTextsUntilTheStartUpEnds) {
    ASSERT_EQ(install({}, QLocale(QLocale::English, QLocale::UnitedStates)), Language::English);
    for (const Message& m : keyMessages()) EXPECT_EQ(m.text(), m.english) << m.what;
    // Ending the start-up takes the translation away. The same entries must then read Chinese
    // again, so a message must not hold on to a text it produced earlier.
    startup.reset();
    for (const Message& m : keyMessages()) EXPECT_EQ(m.text(), m.chinese) << m.what;
}

TEST_F(InstalledLanguageTest, TheProfilesChoiceOverridesTheLocale) {
    EXPECT_EQ(install(kLanguageChinese, QLocale(QLocale::English, QLocale::UnitedKingdom)),
              Language::Chinese);
    for (const Message& m : keyMessages()) EXPECT_EQ(m.text(), m.chinese) << m.what;
    // The C locale alone would give Chinese, so English can come only from the setting here.
    EXPECT_EQ(install(kLanguageEnglish, QLocale::c()), Language::English);
    for (const Message& m : keyMessages()) EXPECT_EQ(m.text(), m.english) << m.what;
}

TEST(ProgramTranslationTest, AMissingCatalogueLeavesTheTextsChinese) {
    QTemporaryDir empty;
    ProgramTranslation translation;
    // Neither a folder without a catalogue nor an empty path counts as installed: both calls
    // return false and the language stays Chinese.
    EXPECT_FALSE(translation.install(Language::English, empty.path()));
    EXPECT_FALSE(translation.install(Language::English, QString()));
    EXPECT_EQ(translation.language(), Language::Chinese);
    EXPECT_EQ(kFileInUseMessage.text(), QStringLiteral("此文件正在被编辑，不能再打开!"));
}

}  // namespace
}  // namespace zarvo::test
