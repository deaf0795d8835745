/*
 * Loads the Qt catalogue that fits a locale and keeps it registered with the application until it
 * is replaced or the object goes.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace zarvo {

QtTranslations::~QtTranslations() {
    remove();
}

QString QtTranslations::languageFor(const QLocale& locale) {
    return locale.language() == QLocale::English ? QString() : QStringLiteral("zh_CN");
}

bool QtTranslations::install(const QLocale& locale, const QString& folder) {
    // The earlier catalogue goes first, so it is gone even when the new one fails to load or
    // English needs none.
    remove();
    const QString language = languageFor(locale);
    if (language.isEmpty()) return true;
    const QString dir =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // "qt_zh_CN" names the catalogues of every Qt module the package translates.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qt_") + language, dir)) return false;
    // The application keeps only a pointer, so m_translator takes ownership to keep it alive.
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
    return true;
}

void QtTranslations::remove() {
    if (m_translator) QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
}

}  // namespace zarvo
