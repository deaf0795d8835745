/*
 * Checks how a file is cut into numbered frames and read back. chunkPayloads builds the frames of
 * a whole transfer, payload builds one, data gives the part between the length byte and the
 * checksum, and read takes that part apart again. A frame carries up to 54 bytes of the file
 * behind a four-byte header: the frame count and the frame's own number, which starts at 1. Both
 * are 16 bits wide, which limits a transfer to 65535 frames of 54 bytes, 3538890 bytes.
 */
#include "protocol/ChunkFrame.h"
#include "protocol/ProtocolTestUtil.h"

#include "link/Frame.h"

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

// The bytes step by 7, so all 256 values occur before the pattern repeats; a swapped, lost or
// shifted piece changes the joined result.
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
    // Starts with a text, so the check below shows that success empties it.
    QString error = "unset";
    const auto payloads = chunkPayloads(cmd::kUpgradeFirmware, file, &error);
    EXPECT_TRUE(error.isEmpty());
    ASSERT_EQ(payloads.size(), GetParam().dataLengths.size());
    QByteArray joined;
    for (size_t i = 0; i < payloads.size(); ++i) {
        const QByteArray& p = payloads[i];
        const int n = static_cast<quint8>(p[2]);
        EXPECT_EQ(n, GetParam().dataLengths[i]);
        // N counts the header and the piece. The four bytes outside it are the two in front, N
        // itself and the checksum.
        ASSERT_EQ(p.size(), n + 4);
        EXPECT_EQ(static_cast<quint8>(p[0]), 0x01);
        EXPECT_EQ(static_cast<quint8>(p[1]), 0xC3);
        EXPECT_EQ(p.mid(3, 2),
                  QByteArray::fromHex(
                      QByteArray::number(qulonglong(payloads.size()), 16).rightJustified(4, '0')));
        EXPECT_EQ((static_cast<quint8>(p[5]) << 8) | static_cast<quint8>(p[6]),
                  static_cast<int>(i + 1));
        EXPECT_EQ(static_cast<quint8>(p[n + 3]), frameChecksum(p.left(n + 3)));
        // The piece starts at byte 7, behind the header. For 109 bytes the last frame has N = 5
        // and so carries one byte of the file.
        joined += p.mid(7, n - 4);
    }
    EXPECT_EQ(joined, file);
}
// What the PC sends, the host reads back: count, number and piece of every frame.
TEST_P(FirmwareChunks, EveryFrameReadsBackAsSent) {
    const QByteArray file = fileOf(GetParam().bytes);
    const auto payloads = chunkPayloads(cmd::kUpgradeFirmware, file);
    QByteArray joined;
    for (size_t i = 0; i < payloads.size(); ++i) {
        const QByteArray& p = payloads[i];
        const int n = static_cast<quint8>(p[2]);
        EXPECT_EQ(ChunkFrame::data(file, static_cast<int>(i + 1)), p.mid(3, n));
        // read expects the part after the length byte and without the checksum, hence the offset
        // of 3.
        const auto frame = ChunkFrame::read(reinterpret_cast<const quint8*>(p.constData()) + 3, n);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->frames, static_cast<int>(payloads.size()));
        EXPECT_EQ(frame->sequence, static_cast<int>(i + 1));
        joined += frame->piece;
    }
    EXPECT_EQ(joined, file);
}
// 108 bytes fill two frames exactly, with no empty third one. One byte more opens a third, and an
// empty file needs none.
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

TEST(ChunkFrame, DataOfTheLastFrameHoldsTheRest) {
    const QByteArray bytes = fileOf(60);
    EXPECT_EQ(ChunkFrame::data(bytes, 1), hex("0002 0001") + bytes.left(54));
    EXPECT_EQ(ChunkFrame::data(bytes, 2), hex("0002 0002") + bytes.mid(54));
}

struct ReadCase {
    const char* data;
    bool ok;
    int frames;
    int sequence;
    const char* piece;
};
class ChunkRead : public ::testing::TestWithParam<ReadCase> {};
TEST_P(ChunkRead, HeaderHighByteFirstThenThePiece) {
    const ReadCase& c = GetParam();
    const QByteArray data = hex(c.data);
    const auto frame = ChunkFrame::read(reinterpret_cast<const quint8*>(data.constData()),
                                        static_cast<int>(data.size()));
    ASSERT_EQ(frame.has_value(), c.ok);
    if (!c.ok) return;
    EXPECT_EQ(frame->frames, c.frames);
    EXPECT_EQ(frame->sequence, c.sequence);
    EXPECT_EQ(frame->piece, hex(c.piece));
}
// Fewer than four bytes are refused, while a bare header is accepted with an empty piece. 0102
// reads as 258 and 0304 as 772. read does not judge the numbers: a count and a sequence of 0 pass.
INSTANTIATE_TEST_SUITE_P(ChunkFrame, ChunkRead,
                         ::testing::Values(ReadCase{"", false, 0, 0, ""},
                                           ReadCase{"00 01 00", false, 0, 0, ""},
                                           ReadCase{"0001 0001", true, 1, 1, ""},
                                           ReadCase{"0102 0304 0506", true, 258, 772, "0506"},
                                           ReadCase{"FFFF FFFE AB", true, 65535, 65534, "AB"},
                                           ReadCase{"0000 0000 00", true, 0, 0, "00"}));

}  // namespace
}  // namespace zarvo::test
