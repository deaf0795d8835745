#include "protocol/ChunkFrame.h"
#include "protocol/ProtocolTestUtil.h"

#include "link/Frame.h"

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

QByteArray fileOf(int size) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) b[i] = static_cast<char>(i * 7 + 3);
    return b;
}

struct SizeCase {
    int bytes;
    std::vector<int> dataLengths;  // N of every frame
};
class FirmwareChunks : public ::testing::TestWithParam<SizeCase> {};
TEST_P(FirmwareChunks, FramesCarryTheFileInOrder) {
    const QByteArray file = fileOf(GetParam().bytes);
    QString error = "unset";
    const auto payloads = chunkPayloads(cmd::kUpgradeFirmware, file, &error);
    EXPECT_TRUE(error.isEmpty());
    ASSERT_EQ(payloads.size(), GetParam().dataLengths.size());
    QByteArray joined;
    for (size_t i = 0; i < payloads.size(); ++i) {
        const QByteArray& p = payloads[i];
        const int n = static_cast<quint8>(p[2]);
        EXPECT_EQ(n, GetParam().dataLengths[i]);
        ASSERT_EQ(p.size(), n + 4);
        EXPECT_EQ(static_cast<quint8>(p[0]), 0x01);
        EXPECT_EQ(static_cast<quint8>(p[1]), 0xC3);
        EXPECT_EQ(p.mid(3, 2),
                  QByteArray::fromHex(
                      QByteArray::number(qulonglong(payloads.size()), 16).rightJustified(4, '0')));
        EXPECT_EQ((static_cast<quint8>(p[5]) << 8) | static_cast<quint8>(p[6]),
                  static_cast<int>(i + 1));
        EXPECT_EQ(static_cast<quint8>(p[n + 3]), frameChecksum(p.left(n + 3)));
        joined += p.mid(7, n - 4);
    }
    EXPECT_EQ(joined, file);
}
INSTANTIATE_TEST_SUITE_P(ChunkFrame, FirmwareChunks,
                         ::testing::Values(SizeCase{108, {58, 58}}, SizeCase{109, {58, 58, 5}},
                                           SizeCase{0, {}}, SizeCase{1, {5}}));

TEST(ChunkFrame, LargestTransferFitsAndOneByteMoreIsRefused) {
    EXPECT_EQ(ChunkFrame::kMaxBytes, 3538890);
    EXPECT_TRUE(ChunkFrame::sizeError(3538890).isEmpty());
    EXPECT_EQ(ChunkFrame::frameCount(3538890), 65535);

    const QByteArray tooBig(3538891, 'x');
    QString error;
    EXPECT_TRUE(chunkPayloads(cmd::kUpgradeFirmware, tooBig, &error).empty());
    EXPECT_TRUE(error.contains("3538891")) << error.toStdString();
    EXPECT_TRUE(error.contains("3538890")) << error.toStdString();
}

TEST(ChunkFrame, LastFrameOfTheLargestTransferIsNumbered65535) {
    const QByteArray most(3538890, 'x');
    const QByteArray last = ChunkFrame::payload(cmd::kUpgradeFirmware, most, 65535);
    EXPECT_EQ(last.mid(3, 4), hex("FFFF FFFF"));
    EXPECT_EQ(static_cast<quint8>(last[2]), 58);
}

}  // namespace
}  // namespace zarvo::test
