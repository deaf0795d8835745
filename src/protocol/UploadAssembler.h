#pragma once

#include "common/RelationRow.h"
#include "link/Frame.h"
#include "protocol/ChunkFrame.h"
#include "protocol/ParameterBlock.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace zarvo {

// Reads the host's table image from the replies to command 0xC2. The upload drives it reply by
// reply, so that the parameters are stored before any further reply is read:
//   firstReply() -> store params when present; stop on BadChecksum or Failed;
//   nextReply() for replies 2..F (stop silently when a read fails);
//   finish() -> the records, or failure.
class UploadAssembler {
public:
    enum class FirstStatus {
        BadChecksum,  // checksum wrong or length byte above 58: warn, nothing stored
        Failed,       // too short to be an image, or a frame count of 0: the transfer fails
        Continue,     // read frameCount - 1 further replies
    };
    struct First {
        FirstStatus status = FirstStatus::Failed;
        bool received = false;                   // header was 00 55 AA 02 C2
        std::optional<SystemParameters> params;  // the block, with the host-value replacements
        int frameCount = 0;
    };
    struct Result {
        bool ok = false;
        std::vector<RelationRow> records;
    };

    // Data bytes a first reply needs: frame count, sequence number and the parameter block.
    static constexpr int kFirstMinData = 4 + ParameterBlock::kSize;
    static constexpr int kFrameHeader = ChunkFrame::kHeaderSize;

    First firstReply(const Report& reply);
    void nextReply(const Report& reply);

    // Replies still to be read after the first (0 once complete or after a failed first).
    int remaining() const;
    bool received() const { return m_received; }

    // Builds the rows of configuration file fileName; fails when any reply was wrong or
    // missing.
    Result finish(const QString& fileName) const;

private:
    static bool checksumOk(const Report& reply);
    static bool headerOk(const Report& reply);
    void place(const Report& reply);

    bool m_started = false;
    bool m_received = false;
    bool m_failed = false;
    int m_frameCount = 0;
    int m_seen = 0;
    qint64 m_recordBytes = 0;
    QByteArray m_buffer;
};

}  // namespace zarvo
