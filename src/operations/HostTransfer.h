#pragma once

#include <QByteArray>

namespace zarvo {

class Workspace;

// The chunked transfer the table download and the firmware upgrade share: every frame written
// without a reply, no sooner than 10 ms after the previous one (the host takes them no
// faster), the progress bar and the transfer's figures when they change, then one read for the
// acknowledgement 00 55 AA 02 <command> 00 <checksum>. Shows "成功下发数据！" or "下发数据失败！";
// a frame that cannot be written ends it after Transact's own message, and a table download that
// delivered frames before it then says that the host's table may be incomplete; the progress bar
// goes back to 0. A stop asked for on the workspace ends it after the current frame with what was
// and was not sent (an upgrade asks first). It runs inside a host job (Workspace::runHostJob)
// or on the workspace's own thread.
bool SendChunked(Workspace& ws, quint8 command, const QByteArray& bytes);

// About how long SendChunked takes to send byteCount bytes: the pause after every frame.
qint64 ChunkedTransferMs(qint64 byteCount);

}  // namespace zarvo
