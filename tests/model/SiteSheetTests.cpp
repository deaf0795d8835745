#include "model/SiteSheet.h"
#include "model/SiteSheetPdf.h"

#include <QBuffer>
#include <QPdfWriter>

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

RelationRow key(const QString& code, const QString& k, const QString& type) {
    RelationRow r;
    r.code = code;
    r.key = k;
    r.type = type;
    r.fileName = QStringLiteral("f");
    return r;
}

TEST(SiteSheet, EachKeyShowsItsTypeTextModeCancelsAndVoices) {
    RelationRow call = key("0A3F7", "1", "呼叫");
    call.name = QStringLiteral(" a01");
    call.display = QStringLiteral("闪烁");
    call.folder = QStringLiteral("VAVOR_00");
    call.mp3Name = QStringLiteral("007.mp3");
    call.noticeVoice = QStringLiteral("/voices/ding.mp3");
    call.voices[2] = QStringLiteral("/voices/床位.mp3");
    RelationRow others = key("0A3F7", "3", "取消其他");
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

}  // namespace
