#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

#include <memory>

namespace zarvo {

class Prompter;
class Settings;

// The language the program speaks. Its own texts are Chinese; English comes from the
// translation catalogue zarvo_en.qm.
enum class Language { Chinese, English };

// The choice kept in the profile (keys::kLanguage): follow the locale, or one language.
inline const QString kLanguageAuto = QStringLiteral("auto");
inline const QString kLanguageChinese = QStringLiteral("zh_CN");
inline const QString kLanguageEnglish = QStringLiteral("en");

// English for the setting "en", Chinese for "zh_CN"; any other value follows the locale:
// English when its language is English (en_US, en_GB, ...), Chinese for every other one, the
// C locale included.
Language chooseLanguage(const QString& setting, const QLocale& system);
// The setting from the profile, "auto" when none was chosen.
QString languageSetting(Settings& settings);
// Writes the choice; takes effect at the next start. False when the profile cannot be written.
[[nodiscard]] bool setLanguageSetting(Settings& settings, const QString& value);
// 帮助 → 语言/Language: keeps the choice and tells the user that it takes effect at the next
// start, or why it could not be kept. False when the profile cannot be written.
bool ChooseLanguage(Settings& settings, Prompter& prompter, const QString& value);
// A locale of the language, for what else follows it (Qt's own texts, the help document).
QLocale localeOf(Language language);

// The program's catalogue for the language, installed into the application while this object
// lives. Chinese needs none.
class ProgramTranslation {
public:
    ProgramTranslation() = default;
    ~ProgramTranslation();
    ProgramTranslation(const ProgramTranslation&) = delete;
    ProgramTranslation& operator=(const ProgramTranslation&) = delete;

    // Installs the catalogue of language from folder, replacing one installed before. False
    // when English is wanted and zarvo_en.qm cannot be loaded from there; the texts then stay
    // Chinese.
    bool install(Language language, const QString& folder);
    // Installs the language that the profile's setting and the locale choose, with the
    // catalogue found beside the program in executableDir or in the build tree. Returns the
    // language the texts are in now.
    Language installChosen(Settings& settings, const QString& executableDir,
                           const QLocale& system = QLocale::system());
    // The language the texts are in now.
    Language language() const { return m_language; }

private:
    void remove();

    std::unique_ptr<QTranslator> m_translator;
    Language m_language = Language::Chinese;
};

}  // namespace zarvo
