#include "model/PageLayout.h"

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

PageBlock blockOf(int lines, const QString& name, qreal gap = 0, QString continuation = {}) {
    PageBlock b;
    for (int i = 0; i < lines; ++i) b.lines << QStringLiteral("%1 %2").arg(name).arg(i + 1);
    b.lineHeight = 10;
    b.gapAfter = gap;
    b.continuation = std::move(continuation);
    return b;
}

std::vector<PlacedLine> linesOf(const PagedLines& laid, size_t block) {
    std::vector<PlacedLine> out;
    for (const PlacedLine& l : laid.lines)
        if (l.block == block) out.push_back(l);
    return out;
}

// A page holds 10 lines. A heading of 2 lines, then an entry of 26: it starts under the heading,
// goes on over two more pages, each opening with its code, and no line reaches the footer.
TEST(PageLayout, AnEntryLongerThanAPageIsSplitAndItsCodeRepeated) {
    const std::vector<PageBlock> blocks = {blockOf(2, "head", 10),
                                           blockOf(26, "entry", 0, "1. 特征码 0A3F7（续）")};
    const PagedLines laid = layOutPages(blocks, 100);
    EXPECT_EQ(laid.pages, 4);
    for (const PlacedLine& l : laid.lines) {
        EXPECT_LE(l.bottom(), 100) << l.text.toStdString();
        EXPECT_GE(l.top, 0);
    }
    const std::vector<PlacedLine> entry = linesOf(laid, 1);
    ASSERT_FALSE(entry.empty());
    // Page 1 holds the heading, a gap and the entry's first 7 lines.
    EXPECT_EQ(entry[0], (PlacedLine{1, "entry 1", 0, 30, 10}));
    EXPECT_EQ(entry[6], (PlacedLine{1, "entry 7", 0, 90, 10}));
    // Each later page opens with the continuation line, then the next of the entry's lines.
    EXPECT_EQ(entry[7], (PlacedLine{1, "1. 特征码 0A3F7（续）", 1, 0, 10}));
    EXPECT_EQ(entry[8], (PlacedLine{1, "entry 8", 1, 10, 10}));
    EXPECT_EQ(entry[17], (PlacedLine{1, "1. 特征码 0A3F7（续）", 2, 0, 10}));
    EXPECT_EQ(entry[18], (PlacedLine{1, "entry 17", 2, 10, 10}));
    EXPECT_EQ(entry[27], (PlacedLine{1, "1. 特征码 0A3F7（续）", 3, 0, 10}));
    EXPECT_EQ(entry.back(), (PlacedLine{1, "entry 26", 3, 10, 10}));
    // Every line of the entry is there once, in order.
    QStringList texts;
    for (const PlacedLine& l : entry)
        if (!l.text.contains(QStringLiteral("续"))) texts << l.text;
    EXPECT_EQ(texts, blocks[1].lines);
}

// Entries that fit on a page are never split: one that does not fit under the others moves to
// the next page whole; the heading block stays on page 1.
TEST(PageLayout, ShortEntriesKeepTogether) {
    const std::vector<PageBlock> blocks = {blockOf(2, "head", 10), blockOf(4, "a", 2.5, "a…"),
                                           blockOf(4, "b", 2.5, "b…"), blockOf(10, "c", 0, "c…")};
    const PagedLines laid = layOutPages(blocks, 100);
    EXPECT_EQ(laid.pages, 3);
    for (size_t b = 0; b < blocks.size(); ++b) {
        const std::vector<PlacedLine> lines = linesOf(laid, b);
        ASSERT_EQ(lines.size(), static_cast<size_t>(blocks[b].lines.size())) << b;
        for (const PlacedLine& l : lines) {
            EXPECT_EQ(l.page, lines.front().page) << l.text.toStdString();
            EXPECT_LE(l.bottom(), 100) << l.text.toStdString();
        }
    }
    EXPECT_EQ(linesOf(laid, 1).front().top, 30);
    // b would end at 112.5 on page 1: it opens page 2. c fills page 3 exactly.
    EXPECT_EQ(linesOf(laid, 2).front().page, 1);
    EXPECT_EQ(linesOf(laid, 2).front().top, 0);
    EXPECT_EQ(linesOf(laid, 3).front().page, 2);
    EXPECT_EQ(linesOf(laid, 3).back().bottom(), 100);
}

// A long entry whose first line no longer fits on the page starts on the next one; a page
// smaller than two lines still puts a line after each continuation, and the layout ends.
TEST(PageLayout, ALongEntryStartsOnTheNextPageWhenNoLineFitsAndTinyPagesEnd) {
    PagedLines laid = layOutPages({blockOf(9, "head", 5), blockOf(12, "e", 0, "e…")}, 100);
    EXPECT_EQ(linesOf(laid, 1).front(), (PlacedLine{1, "e 1", 1, 0, 10}));
    EXPECT_EQ(laid.pages, 3);

    laid = layOutPages({blockOf(3, "e", 0, "e…")}, 15);
    QStringList texts;
    for (const PlacedLine& l : laid.lines) texts << l.text;
    EXPECT_EQ(texts, (QStringList{"e 1", "e…", "e 2", "e…", "e 3"}));
    EXPECT_EQ(laid.pages, 3);
}

}  // namespace
