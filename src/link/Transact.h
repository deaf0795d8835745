#pragma once

#include <QByteArray>

namespace zarvo {

class HostLink;
class TransactView;

// Frames payload (direction, command, N, data, checksum; 4 to 62 bytes) into RequestReport,
// writes it and, when expectReply, reads until a valid reply echoes the command code.
// Shows its four outcome boxes through the link's Prompter. Returns 1 or 0.
// A payload outside 4..62 bytes is refused before anything is sent (returns 0, no box).
int Transact(HostLink& link, TransactView& view, const QByteArray& payload, bool expectReply);

// Transact's first half alone: frames payload and writes it, with the "设备未连接" box when the
// write fails. Leaves the progress bar as it is, for transfers that drive it themselves.
int SendFrame(HostLink& link, const QByteArray& payload);

}  // namespace zarvo
