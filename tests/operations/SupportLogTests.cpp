/*
 * Checks the text of a saved communication record and how it reaches the disk. The parameterised
 * test calls supportLogText with fixed facts and compares the whole result, so it needs no
 * workspace and no host. The fixture tests go through a workspace: SaveSupportLog takes its path
 * from the scripted file dialog, while WriteSupportLog is handed one, which lets the failure tests
 * aim straight at a bad target. What the user would be told is read back from the prompter, and
 * the written file is read again to compare its contents.
 */
#include "operations/SupportLog.h"

#include "BuildConfig.h"
#include "WorkspaceFixture.h"
#include "common/WriteFailure.h"
#include "support/ScratchMount.h"

#include <QDir>
#include <QFile>

namespace zarvo::test {
namespace {

// The two ids are printed as four hex digits (0X0483), but the release number in decimal: 0x0100
// comes out as 256.
const HidDeviceInfo kHost{
    QStringLiteral("/dev/hidraw2"),    0x0483, 0x1234, 0x0100, QStringLiteral("Lumaro"),
    QStringLiteral("Zarvo 双面语音屏"), QString()};

// hostPart is UTF-8 and holds the complete host block with its final newline, because the test
// joins it between the date line and the blank line before the log. The name becomes the test's
// suffix, so it must be unique and made of letters and digits.
struct TextCase {
    const char* name;
    std::optional<HidDeviceInfo> host;
    const char* hostPart;
};

class SupportLogTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(SupportLogTextTest, HoldsVersionDateHostAndEveryLine) {
    SupportLogFacts facts;
    facts.version = QStringLiteral("1.4.0");
    // Fixed in UTC so the expected date ends in Z and does not depend on the machine's time zone.
    facts.when = QDateTime(QDate(2026, 12, 15), QTime(9, 30, 5), Qt::UTC);
    facts.host = GetParam().host;
    // The lengths are set for both cases, yet only the text with a host shows them: without one
    // the block is the single line saying so.
    facts.inputReportLength = 65;
    facts.outputReportLength = 65;
    // The last line brings its own \r\n and must still end in a single \n, so the expected text
    // has neither a stray \r nor an empty line after it.
    facts.lines = {QStringLiteral("Lumaro"), QStringLiteral("0X0483"),
                   QStringLiteral("列举HID设备完毕！\r\n")};
    const QString expected = QStringLiteral(
                                 "Zarvo 通信记录\n"
                                 "版本：1.4.0\n"
                                 "日期：2026-12-15T09:30:05Z\n") +
                             QString::fromUtf8(GetParam().hostPart) +
                             QStringLiteral("\n测试数据：\nLumaro\n0X0483\n列举HID设备完毕！\n");
    EXPECT_EQ(QString::fromUtf8(supportLogText(facts)), expected);
}

INSTANTIATE_TEST_SUITE_P(Hosts, SupportLogTextTest,
                         ::testing::Values(TextCase{"Open", kHost,
                                                    "主机：已连接\n"
                                                    "  设备节点：/dev/hidraw2\n"
                                                    "  厂商 ID：0X0483\n"
                                                    "  产品 ID：0X1234\n"
                                                    "  版本号：256\n"
                                                    "  制造商：Lumaro\n"
                                                    "  产品：Zarvo 双面语音屏\n"
                                                    "  报告长度：输入 65 字节，输出 65 字节\n"},
                                           TextCase{"None", std::nullopt, "主机：未连接\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

class SupportLogTest : public WorkspaceFixture {
protected:
    QString readAll(const QString& path) {
        // Opened without the Text flag, so line endings are compared as stored. EXPECT is used
        // because ASSERT cannot stand in a function that returns a value; a file that does not
        // open reads as empty.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }
};

TEST_F(SupportLogTest, SavesTheLogWithThisProgramsFactsWhereTheUserChose) {
    // The search has to come first: it connects the host named in the text and fills log.lines,
    // which is then passed on to be saved.
    ASSERT_EQ(ws->link.FindHost(), 1);
    const QString path = dir.filePath(QStringLiteral("support.txt"));
    files.saveAnswers.push_back(path);
    // The text keeps whole seconds only. A save at 10:00:05.700 reads back as 10:00:05.000, which
    // would be earlier than a start taken at 10:00:05.600; one second less keeps the lower bound
    // true.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    ASSERT_TRUE(SaveSupportLog(*ws, log.lines));

    const QStringList text = readAll(path).split(QLatin1Char('\n'));
    EXPECT_EQ(text.value(1), QStringLiteral("版本：") + QLatin1String(build::kVersion));
    const QDateTime when =
        QDateTime::fromString(text.value(2).mid(QStringLiteral("日期：").size()), Qt::ISODate);
    ASSERT_TRUE(when.isValid()) << text.value(2).toStdString();
    EXPECT_GE(when, before);
    EXPECT_LE(when, QDateTime::currentDateTime());
    EXPECT_TRUE(text.contains(QStringLiteral("主机：已连接")));
    const HidDeviceInfo host = EmulatedHost::hostInfo();
    EXPECT_TRUE(text.contains(QStringLiteral("  设备节点：") + host.path));
    EXPECT_TRUE(text.contains(QStringLiteral("  产品：") + host.product));
    // Every line the search logged, in order, after the heading.
    const qsizetype at = text.indexOf(QStringLiteral("测试数据："));
    // Without the heading, indexOf gives -1 and the comparison below would start at the title
    // line.
    ASSERT_GE(at, 0);
    ASSERT_FALSE(log.lines.isEmpty());
    EXPECT_EQ(text.mid(at + 1, 5), log.lines.mid(0, 5));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("通信记录已保存：") + path);
    EXPECT_EQ(files.filters.value(0), QStringLiteral("文本文件 (*.txt)"));
}

// A cancelled dialog returns false just as a failed write does; the missing message is what tells
// the two apart.
TEST_F(SupportLogTest, CancelWritesNothingAndSaysNothing) {
    files.saveAnswers.push_back(QString());
    EXPECT_FALSE(SaveSupportLog(*ws, {QStringLiteral("a")}));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(SupportLogTest, AFolderInTheWayIsToldWithItsCause) {
    const QString path = dir.filePath(QStringLiteral("taken"));
    // A directory already has the name the file is to get, so opening it for writing fails.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_FALSE(WriteSupportLog(*ws, {QStringLiteral("a")}, path));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("通信记录写入失败：%1（%2）").arg(path, cause::kIsFolder));
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Error);
}

TEST_F(SupportLogTest, AReadOnlyDiskKeepsTheEarlierFile) {
    const QString earlier = dir.filePath(QStringLiteral("kept"));
    ASSERT_TRUE(QDir().mkpath(earlier));
    {
        // Written and closed within this block, before the mount, since nothing can be written
        // through the read-only view afterwards.
        QFile f(earlier + QStringLiteral("/support.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier\n");
    }
    ScratchMount readOnly(earlier);
    if (!readOnly.mounted()) GTEST_SKIP() << readOnly.skipReason().toStdString();
    const QString path = readOnly.path() + QStringLiteral("/support.txt");
    EXPECT_FALSE(WriteSupportLog(*ws, {QStringLiteral("a")}, path));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("通信记录写入失败：%1（%2）").arg(path, cause::kReadOnly));
    // The refused write must not have emptied or replaced the file that was there.
    EXPECT_EQ(readAll(path), QStringLiteral("earlier\n"));
}

}  // namespace
}  // namespace zarvo::test
