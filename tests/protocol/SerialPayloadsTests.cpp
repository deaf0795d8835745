/*
 * Checks the request payloads that write and read the host's serial number, and the text made from
 * a reply that carries one.
 */
#include "protocol/ProtocolTestUtil.h"
#include "protocol/SerialPayloads.h"

#include "BuildConfig.h"
#include "link/Frame.h"

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

TEST(SerialPayloads, WriteCarriesTheBuildBytes) {
    const QByteArray bytes = serialBytes();
    ASSERT_EQ(bytes.size(), 3);
    EXPECT_EQ(bytes.toHex().toUpper(), QByteArray(build::kSerialBytesHex).toUpper());
    const QByteArray p = writeSerialPayload();
    ASSERT_EQ(p.size(), 7);
    EXPECT_EQ(p.left(3), hex("01C603"));
    EXPECT_EQ(p.mid(3, 3), bytes);
    // The checksum covers the six bytes before it.
    EXPECT_EQ(static_cast<quint8>(p[6]), frameChecksum(p.left(6)));
}

TEST(SerialPayloads, ReadPayload) {
    // With no data the checksum is FF less the sum of the bytes: 01 + C7 + 00 is C8, which leaves
    // 37.
    EXPECT_EQ(readSerialPayload(), hex("01C70037"));
}

TEST(SerialPayloads, ReplyTextIsLowerCaseHex) {
    EXPECT_EQ(serialReplyText(makeReplyReport(cmd::kReadSerial, hex("123ABF"))), "123abf");
    EXPECT_EQ(serialReplyText(makeReplyReport(cmd::kReadSerial, {})), "");
    EXPECT_EQ(serialReplyText(makeReplyReport(cmd::kReadSerial, hex("00FF0a"))), "00ff0a");
}

}  // namespace
}  // namespace zarvo::test
