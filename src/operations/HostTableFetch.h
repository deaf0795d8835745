#pragma once

#include "common/RelationRow.h"
#include "common/SystemParameters.h"

#include <QString>

#include <optional>
#include <vector>

namespace zarvo {

class Workspace;

// The host's table as the upload exchange (0xC2) brings it: the parameters of its first reply
// and the records, nothing stored. Shared by 上传备份数据, the backup taken before the host is
// overwritten, and the comparison with the host.
struct HostTableFetch {
    enum class Status {
        Ok,
        WriteFailed,  // the request could not be written
        NoReply,      // no first reply; the link has logged it
        BadChecksum,  // the first reply's checksum is wrong
        Failed,       // the replies do not make an image
        Incomplete,   // a later reply did not come
        Cancelled,    // the user stopped it; the rest of the replies were read and dropped
    };

    Status status = Status::Failed;
    std::optional<SystemParameters> params;  // the host's, from the first reply
    std::vector<RelationRow> records;        // in the host's order, FileName as asked
    QString cancelText;                      // what a stop says about the frames (Cancelled)

    bool ok() const { return status == Status::Ok; }
    // Why the fetch failed, in words for the user; empty when it did not.
    QString failureText() const;
};

// Asks the host for its table and reads every reply, with the transfer's figures on the
// workspace and its cancel. Shows nothing. Touches only the link: it may run on a job's thread.
HostTableFetch FetchHostTable(Workspace& ws, const QString& fileName);

}  // namespace zarvo
