#include "operations/HostComparison.h"
#include "operations/HostFixture.h"
#include "protocol/ProtocolTestUtil.h"
#include "protocol/TableImage.h"

namespace zarvo::test {
namespace {

class HostComparisonTest : public HostFixture {};

// The host holds one record the file does not (removed), lacks one the file has (added) and
// differs in one (changed); rows a download leaves out take no part. Nothing is stored.
TEST_F(HostComparisonTest, ShowsAddedRemovedAndChangedRecordsFieldByField) {
    RelationRow own;
    own.code = "33333";
    own.key = "2";
    own.type = QStringLiteral("取消自身");
    const std::vector<RelationRow> hostRows = {
        callRow("11111", "1", "ABCD", QStringLiteral("静止"), "VAVOR_01", "001.mp3"),
        callRow("22222", "1", "EFGH", QStringLiteral("静止"), {}, {}),
        own,
    };
    host->setTableImage(
        TableImage::build(SystemParameters{.sound = 4, .voice = 1}, hostRows).bytes);

    RelationRow untyped;
    untyped.code = "55555";
    untyped.key = "1";
    openFileWith("一楼",
                 {
                     hostRows[0], callRow("22222", "1", "WXYZ", QStringLiteral("闪烁"), {}, {}),
                     cancelOthersRow("44444", "1", {"ABCD", "", "", "", ""}), untyped,
                     callRow("66666", "1", {}, {}, {}, {}),  // no display text
                 });
    const auto before = ws->store.SelectFileRows("一楼");

    const std::optional<TableDiff> diff = CompareWithHost(*ws, "一楼");
    ASSERT_TRUE(diff.has_value()) << prompter.texts().join('|').toStdString();
    EXPECT_EQ(diff->lines(),
              QStringList({
                  "新增 特征码 444441：类型=取消其他，取消1=ABCD",
                  "删除 特征码 333332：类型=取消自身",
                  "修改 特征码 222221：显示内容 \"EFGH\" → \"WXYZ\"，显示方式 \"静止\" → \"闪烁\"",
                  "参数 音量：4 → 9",
                  "参数 播放方式：叮咚声播放 → MP3语音播放",
              }));
    // Each line's record, for the window to find its row by; none for a parameter.
    EXPECT_EQ(diff->lineCodes(), QStringList({"444441", "333332", "222221", "", ""}));
    EXPECT_EQ(diff->summary(), "新增 1 条，删除 1 条，修改 1 条，参数 2 项");
    ASSERT_EQ(diff->changed.size(), 1u);
    EXPECT_EQ(diff->changed[0].fields.size(), 2u);

    // Only the request for the table went to the host; nothing stored, no message.
    ASSERT_EQ(writtenPayloads().size(), 1u);
    EXPECT_EQ(writtenPayloads()[0], QByteArray::fromHex("01C2003C"));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(ws->store.ListFileNames(), QStringList({"一楼"}));
    EXPECT_EQ(ws->store.SelectFileRows("一楼"), before);
    EXPECT_TRUE(settings.writeOrder.isEmpty());
    EXPECT_EQ(ws->currentName(), "一楼");
}

TEST_F(HostComparisonTest, ATableTheHostHoldsAlreadyIsTheSame) {
    const std::vector<RelationRow> rows = {
        callRow("11111", "1", "ABCD", {}, "VAVOR_01", "001.mp3"),  // sent as 闪烁
        cancelOthersRow("44444", "1", {"ABCD", "", "", "", ""}),
    };
    host->setTableImage(TableImage::build(SystemParameters{}, rows).bytes);
    openFileWith("一楼", rows);
    const std::optional<TableDiff> diff = CompareWithHost(*ws, "一楼");
    ASSERT_TRUE(diff.has_value());
    EXPECT_TRUE(diff->empty()) << diff->lines().join('|').toStdString();
    EXPECT_EQ(diff->summary(), "与主机相同");
}

TEST_F(HostComparisonTest, AFailedFetchGivesNothing) {
    host->armBadChecksum(1);
    openFileWith("一楼", {callRow("11111", "1", "ABCD", {}, {}, {})});
    EXPECT_FALSE(CompareWithHost(*ws, "一楼").has_value());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "接受数据不正确，请检查主机是否正常工作！");
    EXPECT_EQ(prompter.shown[0].title, "与主机比较");
}

}  // namespace
}  // namespace zarvo::test
