/*
 * Reads the Qt Linguist XML catalogue at ZARVO_TS_FILE and checks its messages as data, without
 * loading a translator. Each test parses the catalogue afresh into a list of entries, so the tests
 * share no state and need no order. Small helpers reduce a text to the parts that must match
 * between source and translation, and label failures with context and source.
 */
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Entry {
    QString context;
    QString source;
    QString translation;
    QString type;  // "unfinished", "obsolete", "vanished" ... or empty for a finished one
};

// The messages of translations/zarvo_en.ts.
std::vector<Entry> readCatalogue() {
    std::vector<Entry> entries;
    QFile file(QStringLiteral(ZARVO_TS_FILE));
    // EXPECT, since gtest's ASSERT macros can't be used in a function that returns a value; a
    // failed open still fails the calling test, though its loop then sees no entries.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << ZARVO_TS_FILE;
    QXmlStreamReader xml(&file);
    QString context;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            // Holds for every message that follows, until the next name element replaces it.
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            entry = Entry{context, {}, {}, {}};
        } else if (name == QLatin1String("source")) {
            entry.source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (name == QLatin1String("translation")) {
            // Taken before readElementText, which moves the reader on to the end tag, where the
            // attributes are gone.
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            entry.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            entries.push_back(entry);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

// The %1 ... %99 an argument goes into, sorted, each once.
QStringList placeholders(const QString& text) {
    static const QRegularExpression re(QStringLiteral("%(\\d+)"));
    QStringList found;
    // "%2 of %1, %1" gives %1 and %2, so a translation may reorder or repeat its arguments but not
    // drop or add one.
    for (const auto& m : re.globalMatch(text)) found << m.captured(0);
    found.sort();
    found.removeDuplicates();
    return found;
}

// The keys a menu item shows after its tab: the shortcut that runs it.
QString shortcutPart(const QString& text) {
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : text.mid(tab);
}

std::string where(const Entry& e) {
    return (e.context + QStringLiteral(": ") + e.source).toStdString();
}

TEST(TranslationCatalogueTest, HoldsTheProgramsTexts) {
    const std::vector<Entry> entries = readCatalogue();
    // The loops of the other tests would pass on an empty list; this minimum catches that.
    EXPECT_GT(entries.size(), 300u);
    bool hasFileInUse = false;
    for (const Entry& e : entries)
        hasFileInUse |= e.source == QStringLiteral("此文件正在被编辑，不能再打开!");
    EXPECT_TRUE(hasFileInUse);
}

TEST(TranslationCatalogueTest, EveryTextHasAFinishedEnglishTranslation) {
    static const QRegularExpression cjk(QStringLiteral("[\\x{3400}-\\x{9fff}]"));
    for (const Entry& e : readCatalogue()) {
        EXPECT_TRUE(e.type.isEmpty()) << e.type.toStdString() << ": " << where(e);
        EXPECT_FALSE(e.translation.trimmed().isEmpty()) << where(e);
        EXPECT_FALSE(e.translation.contains(cjk)) << where(e);
    }
}

TEST(TranslationCatalogueTest, TranslationsKeepArgumentsShortcutsAndAccelerators) {
    for (const Entry& e : readCatalogue()) {
        EXPECT_EQ(placeholders(e.translation), placeholders(e.source)) << where(e);
        EXPECT_EQ(shortcutPart(e.translation), shortcutPart(e.source)) << where(e);
        // Compares only whether an ampersand is present, so the accelerator may sit on another
        // letter.
        EXPECT_EQ(e.translation.contains(QLatin1Char('&')), e.source.contains(QLatin1Char('&')))
            << where(e);
        EXPECT_EQ(e.translation.endsWith(QLatin1Char('\n')), e.source.endsWith(QLatin1Char('\n')))
            << where(e);
    }
}

}  // namespace
