#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace zarvo {

// The numbered frames in which a table image or a firmware file travels: each payload is
// 01, command, N = n + 4, frame count F (2 bytes, high first), sequence 1..F (2 bytes, high
// first), n <= 54 bytes, checksum. The host acknowledges only the whole transfer. The host's
// upload replies carry the table image in the same data layout.
class ChunkFrame {
public:
    static constexpr int kHeaderSize = 4;  // frame count and sequence
    static constexpr int kPieceSize = 54;
    static constexpr int kMaxFrames = 65535;  // the frame count has two bytes
    static constexpr qint64 kMaxBytes = qint64(kMaxFrames) * kPieceSize;  // 3 538 890

    // ceil(byteCount / 54).
    static qint64 frameCount(qint64 byteCount) { return (byteCount + kPieceSize - 1) / kPieceSize; }

    // Empty when bytes fit in kMaxFrames frames, else the message to show.
    static QString sizeError(qint64 byteCount);

    // Payload of frame `sequence` (1..frameCount) of bytes. bytes must fit (see sizeError).
    static QByteArray payload(quint8 command, const QByteArray& bytes, int sequence);

    // The data part of that frame: frame count, sequence and the piece.
    static QByteArray data(const QByteArray& bytes, int sequence);

    // One frame's data part as it arrives.
    struct Piece {
        int frames = 0;
        int sequence = 0;
        QByteArray piece;  // the n bytes after the header
    };
    // Reads the n data bytes of a frame; nothing when they are too few for the header. The
    // numbers are not checked against each other: that is the receiver's part.
    static std::optional<Piece> read(const quint8* data, int n);
};

// Every payload of a transfer, in order. Empty, with *error set, when the bytes need more than
// 65535 frames; empty without error for no bytes.
std::vector<QByteArray> chunkPayloads(quint8 command, const QByteArray& bytes,
                                      QString* error = nullptr);

}  // namespace zarvo
