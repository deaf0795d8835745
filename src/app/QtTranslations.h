#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

#include <memory>

namespace zarvo {

// Qt's own texts (file dialogs, standard buttons, context menus) in the program's language,
// from the catalogues of Debian's qt6-translations-l10n. The program speaks Chinese unless the
// locale's language is English, so a C, Chinese or any other locale gets Qt's Chinese texts and
// an English one keeps Qt's built-in English.
class QtTranslations {
public:
    QtTranslations() = default;
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // The catalogue's language for a locale: "zh_CN", or empty for Qt's built-in English.
    static QString languageFor(const QLocale& locale);

    // Installs Qt's catalogue for the locale from folder (Qt's translations folder when empty);
    // false when it is needed and cannot be loaded. Replaces what an earlier call installed.
    bool install(const QLocale& locale, const QString& folder = QString());

private:
    void remove();

    std::unique_ptr<QTranslator> m_translator;
};

}  // namespace zarvo
