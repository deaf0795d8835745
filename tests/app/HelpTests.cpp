// The help window, opened from the main window, and the program's look on the desktop: its icon
// and Qt's own texts in the program's language.
#include "AppFixture.h"

#include "app/Artwork.h"
#include "app/HelpWindow.h"
#include "app/QtTranslations.h"
#include "common/DataFiles.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>

namespace zarvo::test {
namespace {

// Locates the help folder from the executable's directory, the way DataLayout does. cleanPath()
// removes redundant parts such as "..", because the tests compare this path as plain text with the
// browser's source.
QString sourceHelp(const char* relative) {
    const DataLayout layout = DataLayout::forExecutable(QCoreApplication::applicationDirPath());
    return QDir::cleanPath(layout.sourceDir + QStringLiteral("/help/") + QLatin1String(relative));
}

class Help : public AppFixture {
protected:
    // Null until a help command has created the window, which is looked up as a child of the main
    // window.
    HelpWindow* helpWindow() { return window().findChild<HelpWindow*>(); }
};

TEST_F(Help, F1OpensTheDocumentInsideTheProgramWithContents) {
    // The key press needs a shown, active window to reach the F1 shortcut; the tests that trigger
    // the action directly do without it.
    showActive();
    QTest::keyClick(&window(), Qt::Key_F1);

    EXPECT_TRUE(prompter.shown.empty());
    HelpWindow* help = helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    // Under the C locale of the tests: the Chinese document of the source tree.
    EXPECT_EQ(help->browser()->source().toLocalFile(), sourceHelp("zh_CN/index.html"));
    EXPECT_FALSE(help->windowTitle().isEmpty());
    // Lower bounds rather than exact counts, so chapters can be added without touching this test.
    EXPECT_GE(help->headings().size(), 10);
    EXPECT_GE(help->contents()->topLevelItemCount(), 5);
    EXPECT_EQ(help->headings().constFirst().level, 1);

    // 目录和索引 shows the same window again rather than a second one.
    window().action(CZarvoDlg::CmdHelp)->trigger();
    EXPECT_EQ(window().findChildren<HelpWindow*>().size(), 1);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(Help, TheMenuCommandOpensTheEnglishDocumentForAnEnglishLocale) {
    // A default-constructed QLocale copies the current default. It is put back right after the
    // trigger and before the first assertion, so a failure here cannot leave English set for later
    // tests. This works because the document is chosen while the command runs.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    window().action(CZarvoDlg::CmdHelp)->trigger();
    QLocale::setDefault(before);
    ASSERT_NE(helpWindow(), nullptr);
    EXPECT_EQ(helpWindow()->browser()->source().toLocalFile(), sourceHelp("en/index.html"));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(Help, ContentsAndSearchGoToTheirPlaceInTheDocument) {
    window().action(CZarvoDlg::CmdHelp)->trigger();
    HelpWindow* help = helpWindow();
    ASSERT_NE(help, nullptr);
    // A small, fixed size keeps the last heading below the first screen; at a size that fits the
    // whole document the scroll bar would stay at 0. The events are processed so that the new size
    // takes effect first.
    help->resize(800, 500);
    QApplication::processEvents();
    QTextBrowser* browser = help->browser();

    // The last chapter lies far below the first screen: choosing it scrolls there.
    const int last = int(help->headings().size()) - 1;
    help->showHeading(last);
    EXPECT_GT(browser->verticalScrollBar()->value(), 0);
    EXPECT_EQ(browser->textCursor().block().text(), help->headings()[last].title);

    // Hits are expected as soon as setText() returns, with no button or wait in between. The list
    // has one row per hit, and making a row current selects that hit in the browser. The
    // comparison is in lower case because the document may spell the word differently.
    help->searchField()->setText(QStringLiteral("udev"));
    ASSERT_FALSE(help->hits().isEmpty());
    EXPECT_EQ(help->searchResults()->count(), help->hits().size());
    help->searchResults()->setCurrentRow(0);
    EXPECT_EQ(browser->textCursor().selectedText().toLower(), QStringLiteral("udev"));

    // A text that occurs nowhere must also clear the results of the search before it.
    help->searchField()->setText(QStringLiteral("没有这样的文字qqq"));
    EXPECT_TRUE(help->hits().isEmpty());
    EXPECT_EQ(help->searchResults()->count(), 0);
}

TEST_F(Help, TheDocumentsLinkToEachOtherAndTheContentsFollow) {
    window().action(CZarvoDlg::CmdHelp)->trigger();
    HelpWindow* help = helpWindow();
    ASSERT_NE(help, nullptr);
    // Copied before the click, because the headings are replaced when the other document loads.
    const QString chineseFirst = help->headings().constFirst().title;
    // The reader clicks "English" at the top of the Chinese document.
    QTextBrowser* browser = help->browser();
    QTextCursor link = browser->document()->find(QStringLiteral("English"));
    ASSERT_FALSE(link.isNull());
    // Drops the selection and puts the cursor two characters into the word, so the click lands
    // inside the link and not on its edge. cursorRect() is in viewport coordinates, which is why
    // the viewport gets the click.
    link.setPosition(link.selectionStart() + 2);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(link).center());
    EXPECT_EQ(help->browser()->source().toLocalFile(), sourceHelp("en/index.html"));
    ASSERT_FALSE(help->headings().isEmpty());
    EXPECT_NE(help->headings().constFirst().title, chineseFirst);
    EXPECT_EQ(help->contents()->topLevelItem(0)->text(0), help->headings().constFirst().title);
}

TEST_F(Help, TheWindowCarriesTheProgramsIcon) {
    const QList<QSize> sizes = window().windowIcon().availableSizes();
    for (int size : {48, 128, 256}) EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    EXPECT_FALSE(artwork::programIcon().pixmap(48, 48).isNull());
}

// Only English locales go without a catalogue, since Qt's built-in texts are already English; the
// C locale and German both fall back to zh_CN. install() reports success in either case.
TEST(QtOwnTexts, FollowTheProgramsLanguage) {
    const QString kLookInZh = QStringLiteral("查找范围：");
    struct Case {
        QLocale locale;
        QString catalogue;
        QString cancel;  // QDialogButtonBox's Cancel button
        QString lookIn;  // QFileDialog's "Look in:"
    };
    const QString lookInEn = QStringLiteral("Look in:");
    const Case cases[] = {
        {QLocale::c(), QStringLiteral("zh_CN"), QStringLiteral("取消"), kLookInZh},
        {QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("zh_CN"), QStringLiteral("取消"),
         kLookInZh},
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("zh_CN"),
         QStringLiteral("取消"), kLookInZh},
        {QLocale(QLocale::English, QLocale::UnitedStates), QString(), QStringLiteral("Cancel"),
         lookInEn},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QString(), QStringLiteral("Cancel"),
         lookInEn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.locale.name()));
        EXPECT_EQ(QtTranslations::languageFor(c.locale), c.catalogue);
        // Declared before the widgets of this round: they take their texts when they are built, so
        // the translations must be in place by then. The object goes at the end of the round, and
        // the next locale starts afresh.
        QtTranslations texts;
        ASSERT_TRUE(texts.install(c.locale));
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), c.cancel);
        // The file dialogs of Open, Save and the firmware upgrade.
        QFileDialog files;
        // The label can be found only in Qt's own dialog; a native one has no such child widget.
        files.setOption(QFileDialog::DontUseNativeDialog);
        auto* lookIn = files.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        ASSERT_NE(lookIn, nullptr);
        EXPECT_EQ(lookIn->text(), c.lookIn);
    }
    // Gone with the object: the next test sees Qt's built-in texts again.
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

// With a folder that does not exist, the C locale fails because it needs zh_CN, while English
// succeeds because it has nothing to load.
TEST(QtOwnTexts, AMissingCatalogueIsReportedOnlyWhereOneIsNeeded) {
    QtTranslations texts;
    EXPECT_FALSE(texts.install(QLocale::c(), QStringLiteral("/nonexistent")));
    EXPECT_TRUE(texts.install(QLocale(QLocale::English), QStringLiteral("/nonexistent")));
}

}  // namespace
}  // namespace zarvo::test
