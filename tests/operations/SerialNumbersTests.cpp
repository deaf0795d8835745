/*
 * Drives WriteSerial and ReadSerial against the fixture's host and checks the report the host
 * received, the serial it holds and the prompts in the order they were shown. Host behaviour is
 * armed before the call, because the whole exchange has ended by the time the call returns.
 */
#include "operations/HostFixture.h"
#include "protocol/ProtocolTestUtil.h"
#include "operations/SerialNumbers.h"
#include "protocol/SerialPayloads.h"

namespace zarvo::test {
namespace {

using SerialNumbersTest = HostFixture;

TEST_F(SerialNumbersTest, WriteSendsTheBuildBytes) {
    EXPECT_TRUE(WriteSerial(*ws));
    ASSERT_EQ(host->written().size(), 1u);
    const Report r = host->written()[0];
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(r.data()), 7), hex("0055AA 01C6 03 00"));
    EXPECT_EQ(writtenPayloads()[0], writeSerialPayload());
    // The line above on the report covers bytes 0 to 6, and this one starts at 10, so bytes 7 to 9
    // are not looked at by either.
    EXPECT_TRUE(std::all_of(r.begin() + 10, r.end(), [](quint8 b) { return b == 0; }));
    EXPECT_EQ(host->serial(), serialBytes());
    EXPECT_EQ(prompter.texts(), QStringList({"数据发送成功！", "写串号成功！"}));
}

TEST_F(SerialNumbersTest, WriteFailure) {
    host->armSilent();
    EXPECT_FALSE(WriteSerial(*ws));
    EXPECT_EQ(prompter.texts(), QStringList({"读取数据失败，请重新发送！", "写串号失败！"}));
}

TEST_F(SerialNumbersTest, ReadShowsLowerCaseHex) {
    host->setSerial(hex("123ABF"));
    EXPECT_TRUE(ReadSerial(*ws));
    EXPECT_EQ(writtenPayloads()[0], hex("01C70037"));
    EXPECT_EQ(prompter.texts(), QStringList({"数据发送成功！", "123abf"}));
    EXPECT_EQ(prompter.shown[1].title, kAppTitle);
}

TEST_F(SerialNumbersTest, ReadOfNoDataShowsEmptyText) {
    host->setSerial(QByteArray());
    EXPECT_TRUE(ReadSerial(*ws));
    EXPECT_EQ(prompter.texts(), QStringList({"数据发送成功！", ""}));
}

TEST_F(SerialNumbersTest, ReadSkipsAReplyOfAnotherCommand) {
    host->setSerial(hex("ABCDEF"));
    // The foreign reply must neither end the read nor add a prompt: the texts match an undisturbed
    // read.
    host->armOtherCommandFirst();
    EXPECT_TRUE(ReadSerial(*ws));
    EXPECT_EQ(prompter.texts(), QStringList({"数据发送成功！", "abcdef"}));
}

TEST_F(SerialNumbersTest, ReadFailure) {
    host->armBadChecksum();
    EXPECT_FALSE(ReadSerial(*ws));
    EXPECT_EQ(prompter.texts(), QStringList({"发送数据失败，请重新发送！", "读串号失败！"}));
}

}  // namespace
}  // namespace zarvo::test
