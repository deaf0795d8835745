/*
 * Collects the replies of one upload in a buffer and turns it into table rows. firstReply resets
 * the object, delivers the parameters and sizes the buffer from the frame count; nextReply then
 * fills one 54-byte slot per usable reply, and finish decodes the records once remaining is 0.
 * Slots go by order of arrival, as the sequence numbers are not consulted. A bad later reply still
 * counts but makes finish fail.
 */
#include "protocol/UploadAssembler.h"

#include "protocol/ChunkFrame.h"
#include "protocol/TableRecord.h"

#include <algorithm>

namespace zarvo {

bool UploadAssembler::headerOk(const Report& r) {
    return r[0] == 0x00 && r[1] == 0x55 && r[2] == 0xAA && r[3] == kDirHostToPc &&
           r[4] == cmd::kUploadTable;
}

bool UploadAssembler::checksumOk(const Report& r) {
    const int len = r[5];
    // Tested first because the length decides which byte is read as the checksum.
    if (len > kMaxDataLength) return false;
    return frameChecksum(r.data() + 3, len + 3) == r[6 + len];
}

// The caller must have checked that the length is 4 to 58; a piece then has at most 54 bytes and
// fits its slot.
void UploadAssembler::place(const Report& r) {
    const int len = r[5];
    const int piece = len - kFrameHeader;
    const qsizetype at = qsizetype(m_seen) * ChunkFrame::kPieceSize;
    std::copy(r.begin() + 6 + kFrameHeader, r.begin() + 6 + kFrameHeader + piece,
              m_buffer.begin() + at);
    ++m_seen;
}

UploadAssembler::First UploadAssembler::firstReply(const Report& reply) {
    *this = UploadAssembler();
    m_started = true;
    First out;
    m_received = headerOk(reply);
    out.received = m_received;
    if (!checksumOk(reply)) {
        m_failed = true;
        out.status = FirstStatus::BadChecksum;
        return out;
    }
    const int len = reply[5];
    if (len < kFirstMinData) {
        // Without the whole parameter block there is nothing trustworthy to store.
        m_failed = true;
        out.status = FirstStatus::Failed;
        return out;
    }
    // Set before the frame count is tested, so a reply with a count of 0 fails yet still delivers
    // parameters.
    out.params = ParameterBlock::fromHost(reply.data() + 6 + kFrameHeader);
    // len >= kFirstMinData, so the frame header is there.
    m_frameCount = ChunkFrame::read(reply.data() + 6, len)->frames;
    out.frameCount = m_frameCount;
    if (m_frameCount == 0) {
        m_failed = true;
        out.status = FirstStatus::Failed;
        return out;
    }
    m_buffer =
        QByteArray(qsizetype(m_frameCount) * ChunkFrame::kPieceSize, static_cast<char>(0xFF));
    place(reply);
    // Of 58 data bytes, 22 belong to records: 4 are header and 32 parameters.
    m_recordBytes = len - kFirstMinData;
    out.status = FirstStatus::Continue;
    return out;
}

void UploadAssembler::nextReply(const Report& reply) {
    // Keeps place from writing past the buffer when more replies come than announced.
    if (remaining() == 0) return;
    const int len = reply[5];
    if (!headerOk(reply) || !checksumOk(reply)) m_received = false;
    if (len < kFrameHeader || len > kMaxDataLength) {
        // No frame header, or a length the report cannot hold: count the reply, keep nothing.
        m_failed = true;
        ++m_seen;
        return;
    }
    place(reply);
    m_recordBytes += len - kFrameHeader;
}

int UploadAssembler::remaining() const {
    if (!m_started || m_frameCount == 0) return 0;
    return m_frameCount - m_seen;
}

UploadAssembler::Result UploadAssembler::finish(const QString& fileName) const {
    Result out;
    if (!m_started || m_failed || !m_received || remaining() != 0) return out;
    const qint64 records = m_recordBytes / TableRecord::kSize;
    out.records.reserve(static_cast<size_t>(records));
    const auto* base = reinterpret_cast<const quint8*>(m_buffer.constData());
    // Block 0 holds the parameters, so record k starts at 32k. Three rows arrive as 22 + 54 + 20 =
    // 96 record bytes, giving k = 1 to 3.
    for (qint64 k = 1; k <= records; ++k) {
        const quint8* record = base + k * TableRecord::kSize;
        // A block of 0xFF only is the filler a table image may end with, not a record.
        if (std::all_of(record, record + TableRecord::kSize, [](quint8 b) { return b == 0xFF; }))
            continue;
        out.records.push_back(TableRecord::decode(record, fileName));
    }
    out.ok = true;
    return out;
}

}  // namespace zarvo
