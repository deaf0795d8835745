/*
 * Picks the language from the profile's setting or the locale and installs the matching Qt
 * translator. Chinese is the state without a translator, so m_translator and m_language change
 * together. ChooseLanguage() only writes the setting and leaves the installed translator alone;
 * installChosen() is what reads it back.
 */
#include "operations/ProgramLanguage.h"

#include "common/DataFiles.h"
#include "common/Prompter.h"
#include "common/Settings.h"
#include "common/SettingsKeys.h"

#include <QCoreApplication>

namespace zarvo {

Language chooseLanguage(const QString& setting, const QLocale& system) {
    if (setting == kLanguageEnglish) return Language::English;
    if (setting == kLanguageChinese) return Language::Chinese;
    return system.language() == QLocale::English ? Language::English : Language::Chinese;
}

QString languageSetting(Settings& settings) {
    return settings.readText(keys::kZarvo, keys::kLanguage, kLanguageAuto);
}

bool setLanguageSetting(Settings& settings, const QString& value) {
    return settings.writeText(keys::kZarvo, keys::kLanguage, value);
}

bool ChooseLanguage(Settings& settings, Prompter& prompter, const QString& value) {
    if (!setLanguageSetting(settings, value)) {
        prompter.show(settings.failureMessage(), kAppTitle, MsgIcon::Error);
        return false;
    }
    prompter.show(
        QCoreApplication::translate("ProgramLanguage", "语言的更改在程序重新启动后生效。"),
        kAppTitle, MsgIcon::Information);
    return true;
}

QLocale localeOf(Language language) {
    return language == Language::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                         : QLocale(QLocale::Chinese, QLocale::China);
}

ProgramTranslation::~ProgramTranslation() {
    remove();
}

bool ProgramTranslation::install(Language language, const QString& folder) {
    // Done before loading, so two catalogues are never installed by this object at once, and a
    // failed load leaves Chinese rather than the previous language.
    remove();
    if (language == Language::Chinese) return true;
    auto translator = std::make_unique<QTranslator>();
    if (folder.isEmpty() || !translator->load(QStringLiteral("zarvo_en"), folder)) return false;
    // The application takes no ownership of the translator. Moving the unique_ptr afterwards does
    // not move the object, so the pointer registered here stays valid.
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
    m_language = language;
    return true;
}

Language ProgramTranslation::installChosen(Settings& settings, const QString& executableDir,
                                           const QLocale& system) {
    // The result of install() is not needed: if English is chosen but its catalogue cannot be
    // loaded, m_language is already back at Chinese and that is returned.
    install(chooseLanguage(languageSetting(settings), system),
            findTranslationsFolder(DataLayout::forExecutable(executableDir)));
    return m_language;
}

void ProgramTranslation::remove() {
    // Taken out of the application while the translator still exists; the reset below destroys it.
    if (m_translator) QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
    m_language = Language::Chinese;
}

}  // namespace zarvo
