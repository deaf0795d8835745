/*
 * Follows the printed sheet of callers from text to page. siteSheetKeyText words one row,
 * buildSiteSheet joins the rows of a code into one numbered entry under the title and heading
 * lines, and layOutSiteSheet breaks the entries into placed lines that know their block, page and
 * position. paintSiteSheet is tested by the page count it returns, while the splitting of a tall
 * entry is tested on the placed lines. The PDF writers write into memory buffers, which must be
 * open before the writer is used.
 */
#include "model/SiteSheet.h"
#include "model/SiteSheetPdf.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <set>

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

// Leaves the texts, folder and voices empty, so a test sets just what it wants to see printed; an
// empty type gives a key that prints as 未设置.
RelationRow key(const QString& code, const QString& k, const QString& type) {
    RelationRow r;
    r.code = code;
    r.key = k;
    r.type = type;
    r.fileName = QStringLiteral("f");
    return r;
}

// The display text is trimmed and voices are shown by file name alone: " a01" prints as “a01” and
// /voices/ding.mp3 as ding.mp3. The notice voice comes before the numbered voices, and empty voice
// slots leave no gap, so voices[2] follows it directly.
TEST(SiteSheet, EachKeyShowsItsTypeTextModeCancelsAndVoices) {
    RelationRow call = key("0A3F7", "1", "呼叫");
    call.name = QStringLiteral(" a01");
    call.display = QStringLiteral("闪烁");
    call.folder = QStringLiteral("VAVOR_00");
    call.mp3Name = QStringLiteral("007.mp3");
    call.noticeVoice = QStringLiteral("/voices/ding.mp3");
    call.voices[2] = QStringLiteral("/voices/床位.mp3");
    RelationRow others = key("0A3F7", "3", "取消其他");
    // Empty cancel texts are skipped and the others trimmed and joined with a slash, so these five
    // slots print as a01/b2.
    others.cancels = {QStringLiteral(" a01"), QString(), QStringLiteral("  b2"), QString(),
                      QString()};
    struct Case {
        RelationRow row;
        QString text;
    };
    const std::vector<Case> cases = {
        {call, "键1 呼叫 “a01” 闪烁 语音 VAVOR_00/007.mp3 (ding.mp3, 床位.mp3)"},
        {others, "键3 取消其他 取消 a01/b2"},
        {key("0A3F7", "2", "取消自身"), "键2 取消自身"},
        {key("0A3F7", "4", ""), "键4 未设置"},
    };
    for (const Case& c : cases) EXPECT_EQ(siteSheetKeyText(c.row), c.text) << c.text.toStdString();
}

TEST(SiteSheet, CallersKeepTheOrderOfTheirFirstRowWithTheirKeysTogether) {
    SystemParameters p;
    p.sound = 5;
    p.voice = 1;
    // The row of 11111 stands between the two rows of 0A3F7. The sheet still has two entries, with
    // keys 1 and 2 together in the first, and counts 2 callers and 3 keys.
    const std::vector<RelationRow> rows = {key("0A3F7", "1", "呼叫"), key("11111", "1", ""),
                                           key("0A3F7", "2", "取消自身")};
    const SiteSheet sheet = buildSiteSheet(QStringLiteral("大厅"), rows, p, QDate(2026, 12, 15));
    EXPECT_EQ(sheet.title, QStringLiteral("呼叫器对照表：大厅"));
    EXPECT_EQ(
        sheet.headingLines,
        (QStringList{"日期：2026-12-15",
                     "主机参数：音量 5，自动取消时间 60 秒，轮显条数 8，停留时间 30 秒，叮咚声播放",
                     "呼叫器 2 个，键值 3 个"}));
    EXPECT_EQ(sheet.callerLines, (QStringList{"1. 特征码 0A3F7：键1 呼叫；键2 取消自身",
                                              "2. 特征码 11111：键1 未设置"}));
}

// Long sheets go over several pages, each with its number.
TEST(SiteSheet, ManyCallersTakeSeveralPages) {
    // Filled by hand without callerContinuations, which short entries do not need. The long sheet
    // is held to more than 3 pages instead of an exact number, because the count depends on the
    // font's line height.
    SiteSheet sheet;
    sheet.title = QStringLiteral("t");
    sheet.headingLines = {QStringLiteral("h")};
    for (int i = 0; i < 300; ++i) sheet.callerLines << QStringLiteral("%1. 特征码 X").arg(i + 1);
    QBuffer one, many;
    ASSERT_TRUE(one.open(QIODevice::WriteOnly) && many.open(QIODevice::WriteOnly));
    QPdfWriter small(&one), large(&many);
    SiteSheet short_ = sheet;
    short_.callerLines = sheet.callerLines.mid(0, 3);
    EXPECT_EQ(paintSiteSheet(short_, small), 1);
    EXPECT_GT(paintSiteSheet(sheet, large), 3);
}

// A caller with 9 keys of 9 long voice names each is taller than an A4 page: its entry starts
// under the heading on page 1, goes on over the next page under its number and code, and no
// line reaches the footer. The callers around it stay whole.
TEST(SiteSheet, ACallerTallerThanAPageIsSplitAndNeverPrintedOverTheFooter) {
    // The first arg fills %1 with the key and the second %2 with the voice: 0 for the notice
    // voice, 1 to 8 for the others. Nine keys thus bring 81 different names into one entry.
    const QString longName =
        QStringLiteral("第一会议室东侧靠窗座位的呼叫提示语音，请护士前往处理，文件名称很长的一段") +
        "%1_%2.mp3";
    std::vector<RelationRow> rows = {key("11111", "1", "呼叫")};
    for (int k = 1; k <= 9; ++k) {
        RelationRow r = key("0A3F7", QString::number(k), "呼叫");
        r.name = QStringLiteral(" a%1").arg(k);
        r.noticeVoice = QStringLiteral("/voices/") + longName.arg(k).arg(0);
        for (int v = 0; v < 8; ++v)
            r.voices[v] = QStringLiteral("/voices/") + longName.arg(k).arg(v + 1);
        rows.push_back(r);
    }
    rows.push_back(key("22222", "1", "取消自身"));
    const SiteSheet sheet = buildSiteSheet(QStringLiteral("大厅"), rows, {}, QDate(2026, 12, 15));
    // Continuations are looked up by the caller's position from 0, while the printed number counts
    // from 1, so position 1 holds the text for caller 2.
    ASSERT_EQ(sheet.callerContinuations.value(1), QStringLiteral("2. 特征码 0A3F7（续）"));

    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    QPdfWriter writer(&buffer);
    // Resolution, page size and margins must be set before the page is measured below; the layout
    // gets its width and height in the pixels of this resolution.
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    const QRectF page = writer.pageLayout().paintRectPixels(writer.logicalDpiX());
    const qreal textHeight = page.height() * 0.9;  // the footer below
    const PagedLines laid = layOutSiteSheet(sheet, writer, page.width(), textHeight);

    // Blocks: the title, 3 heading lines, then the callers.
    const size_t first = 4, long_ = 5, last = 6;
    // Points into laid.lines, which is const and outlives the vector, so the pointers stay valid.
    std::vector<const PlacedLine*> entry;
    for (const PlacedLine& l : laid.lines) {
        EXPECT_LE(l.bottom(), textHeight) << l.text.toStdString();
        if (l.block == long_) entry.push_back(&l);
    }
    ASSERT_FALSE(entry.empty());
    EXPECT_EQ(entry.front()->page, 0);
    EXPECT_TRUE(entry.front()->text.startsWith(QStringLiteral("2. 特征码 0A3F7：")));
    // Pages count from 0, so this says that the entry goes past the first page.
    EXPECT_GE(entry.back()->page, 1);
    for (size_t i = 1; i < entry.size(); ++i) {
        // A line on a new page is the continuation; the continuation opens its page only.
        const bool opensPage = entry[i]->page != entry[i - 1]->page;
        // Comparing the two truths checks both directions: a new page must begin with the
        // continuation text, and that text may not stand anywhere else.
        EXPECT_EQ(entry[i]->text == QStringLiteral("2. 特征码 0A3F7（续）"), opensPage)
            << i << " " << entry[i]->text.toStdString();
        if (opensPage) {
            EXPECT_EQ(entry[i]->top, 0);
        }
    }
    // A set of page numbers with one member means that all lines of the block are on the same
    // page; a block without lines would fail too.
    for (const size_t whole : {first, last}) {
        std::set<int> pages;
        for (const PlacedLine& l : laid.lines)
            if (l.block == whole) pages.insert(l.page);
        EXPECT_EQ(pages.size(), 1u) << whole;
    }
    // The last caller starts no page of its own: it fits below the end of the split entry. The 1
    // turns the page index into a count.
    EXPECT_EQ(laid.pages, entry.back()->page + 1);
}

}  // namespace
