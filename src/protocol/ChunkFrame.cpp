/*
 * Cuts a byte string into numbered frames and reads one frame's data part back. chunkPayloads
 * checks the size first, then builds payloads 1 to F through payload and data, which works out the
 * frame count from the whole byte string each time. No state is kept between calls.
 */
#include "protocol/ChunkFrame.h"

#include <QCoreApplication>
#include "link/Frame.h"

namespace zarvo {

QString ChunkFrame::sizeError(qint64 byteCount) {
    if (byteCount <= kMaxBytes) return {};
    return QCoreApplication::translate("ChunkFrame", "数据太大(%1字节)，最多只能发送%2字节！")
        .arg(byteCount)
        .arg(kMaxBytes);
}

QByteArray ChunkFrame::payload(quint8 command, const QByteArray& bytes, int sequence) {
    return makePayload(command, data(bytes, sequence));
}

QByteArray ChunkFrame::data(const QByteArray& bytes, int sequence) {
    const int frames = static_cast<int>(frameCount(bytes.size()));
    // Sequence numbers start at 1. For 100 bytes there are 2 frames: sequence 2 starts at 54, and
    // mid returns just the 46 bytes left.
    const qsizetype from = qsizetype(sequence - 1) * kPieceSize;
    const QByteArray piece = bytes.mid(from, kPieceSize);
    QByteArray out;
    out.reserve(kHeaderSize + piece.size());
    out.append(static_cast<char>((frames >> 8) & 0xFF));
    out.append(static_cast<char>(frames & 0xFF));
    out.append(static_cast<char>((sequence >> 8) & 0xFF));
    out.append(static_cast<char>(sequence & 0xFF));
    out.append(piece);
    return out;
}

std::optional<ChunkFrame::Piece> ChunkFrame::read(const quint8* data, int n) {
    // Exactly four bytes pass and give an empty piece.
    if (n < kHeaderSize) return std::nullopt;
    Piece p;
    p.frames = (data[0] << 8) | data[1];
    p.sequence = (data[2] << 8) | data[3];
    p.piece = QByteArray(reinterpret_cast<const char*>(data + kHeaderSize), n - kHeaderSize);
    return p;
}

std::vector<QByteArray> chunkPayloads(quint8 command, const QByteArray& bytes, QString* error) {
    std::vector<QByteArray> out;
    const QString problem = ChunkFrame::sizeError(bytes.size());
    // Written on success too, so an old message in *error is cleared.
    if (error) *error = problem;
    if (!problem.isEmpty()) return out;
    const int frames = static_cast<int>(ChunkFrame::frameCount(bytes.size()));
    out.reserve(static_cast<size_t>(frames));
    for (int i = 1; i <= frames; ++i) out.push_back(ChunkFrame::payload(command, bytes, i));
    return out;
}

}  // namespace zarvo
