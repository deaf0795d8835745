/*
 * Checks how a help text in a QTextDocument becomes a list of headings and how a search ties its
 * hits to them. helpHeadings comes first and its list is handed to searchHelp, whose hits carry an
 * index into that list, or -1 for text before the first heading. Positions belong to the document
 * they were taken from, so a QTextCursor on it can go to them.
 */
#include "model/HelpContents.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// The headings down to level 3 get the indexes 0 to 3. The opening paragraph stands before them
// all, and the text under <h4> belongs to 1.1.1, index 2. The section numbers expected by the
// search test depend on this text, so an edit here changes them.
const char* const kHtml = R"(<html><body>
<p>Zarvo 帮助</p>
<h1>1 简介</h1>
<p>Zarvo 设置无线呼叫语音主机。</p>
<h2>1.1 第一步</h2>
<p>连接主机后打开 <b>文件 → 新建</b>。主机未连接时用模拟主机。</p>
<h3>1.1.1 没有主机</h3>
<p>运行 zarvo --simulated-host，模拟主机会回答每个命令。</p>
<h4>细节</h4>
<p>SIMULATED 状态保存在文件中。</p>
<h2>1.2 权限</h2>
<p>没有权限时安装 udev 规则。</p>
</body></html>)";

TEST(HelpContents, HeadingsInDocumentOrderWithTheirLevelsAndPlaces) {
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(kHtml));
    const QList<HelpHeading> headings = helpHeadings(doc);
    // Stops the test before the loop could index past a shorter list.
    ASSERT_EQ(headings.size(), 4);
    const struct {
        int level;
        const char* title;
    } expected[] = {{1, "1 简介"}, {2, "1.1 第一步"}, {3, "1.1.1 没有主机"}, {2, "1.2 权限"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(headings[i].level, expected[i].level);
        EXPECT_EQ(headings[i].title, QString::fromUtf8(expected[i].title));
        // The position is where the heading's own text stands, so the window can go there.
        QTextCursor c(&doc);
        c.setPosition(headings[i].position);
        EXPECT_EQ(c.block().text(), headings[i].title);
        if (i > 0) {
            EXPECT_GT(headings[i].position, headings[i - 1].position);
        }
    }
    // <h4> counts only when asked for.
    EXPECT_EQ(helpHeadings(doc, 4).size(), 5);
    // Only "1 简介" has level 1.
    EXPECT_EQ(helpHeadings(doc, 1).size(), 1);
}

TEST(HelpContents, SearchFindsEveryPlaceInItsSectionIgnoringCase) {
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(kHtml));
    const QList<HelpHeading> headings = helpHeadings(doc);

    struct Case {
        const char* term;
        std::vector<int> sections;  // the section of every hit, in order
    };
    // "主机" occurs once under 1, three times under 1.1, then in the title of 1.1.1 and once below
    // it, giving 0, 1, 1, 1, 2, 2: a heading's own text is searched and counts to its own section.
    // Blank terms find nothing instead of matching everywhere.
    const Case cases[] = {
        {"主机", {0, 1, 1, 1, 2, 2}},
        {"  udev ", {3}},
        {"simulated", {2, 2}},  // "--simulated-host" and "SIMULATED" under <h4>, in 1.1.1
        {"Zarvo", {-1, 0, 2}},
        {"不存在的词", {}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        const QList<HelpHit> hits = searchHelp(doc, headings, QString::fromUtf8(c.term));
        std::vector<int> sections;
        for (const HelpHit& hit : hits) {
            sections.push_back(hit.heading);
            // The hit points at the term itself and its excerpt shows it.
            QTextCursor cursor(&doc);
            cursor.setPosition(hit.position);
            cursor.setPosition(hit.position + hit.length, QTextCursor::KeepAnchor);
            // The hit covers the trimmed term: "  udev " selects the four letters "udev".
            EXPECT_EQ(cursor.selectedText().toLower(),
                      QString::fromUtf8(c.term).trimmed().toLower());
            EXPECT_TRUE(
                hit.excerpt.contains(QString::fromUtf8(c.term).trimmed(), Qt::CaseInsensitive));
        }
        EXPECT_EQ(sections, c.sections);
    }
}

TEST(HelpContents, LongParagraphsGiveAShortExcerptMarkedAsCut) {
    QTextDocument doc;
    // The paragraph has 200 + 8 + 200 = 408 characters with the term in the middle, so an excerpt
    // under 70 must be cut at both ends.
    doc.setHtml(QStringLiteral("<h1>A</h1><p>") + QString(200, QLatin1Char('x')) +
                QStringLiteral(" needle ") + QString(200, QLatin1Char('y')) +
                QStringLiteral("</p>"));
    const QList<HelpHit> hits = searchHelp(doc, helpHeadings(doc), QStringLiteral("needle"));
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].heading, 0);
    EXPECT_LT(hits[0].excerpt.size(), 70);
    EXPECT_TRUE(hits[0].excerpt.startsWith(QStringLiteral("…")));
    EXPECT_TRUE(hits[0].excerpt.endsWith(QStringLiteral("…")));
    // The blanks show that the excerpt keeps the neighbours of the term.
    EXPECT_TRUE(hits[0].excerpt.contains(QStringLiteral(" needle ")));
}

}  // namespace
}  // namespace zarvo
