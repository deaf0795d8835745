#pragma once

#include "link/Frame.h"
#include "simhost/HostState.h"

#include <QByteArray>

#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace zarvo {

class Clock;

// A reply waiting inside the host. A learn reply is decided only when it is read: a key
// press that comes in while the PC waits is reported at once.
struct PendingReply {
    qint64 due = 0;
    Report report{};
    bool learn = false;
};

// Reassembly of one chunked transfer (download or firmware).
struct Transfer {
    int frames = 0;  // 0: none in progress
    int next = 1;
    QByteArray bytes;
};

// The host's side of the wire: it takes the reports the PC writes (ignoring what is not a
// well-formed request), changes its state, and queues the replies the host sends, each due at
// its moment on the clock, spoiled as the armed faults say. Chunked transfers are reassembled
// here; a lost or repeated frame spoils one.
struct HostEngine {
    explicit HostEngine(Clock& c) : clock(&c) {}

    Clock* clock;
    // Guards everything below: the devices take it for each write and read (a read waits for
    // its reply without it), EmulatedHost for each of its calls.
    mutable std::recursive_mutex mutex;
    HostState state;

    // Traffic, never kept in the state file. Devices opened before an unplug hold an older
    // generation and fail from then on.
    int generation = 0;
    std::vector<Report> written;
    std::deque<PendingReply> pending;
    Transfer download;
    Transfer upgrade;

    bool alive(int gen) const { return state.plugged && gen == generation; }

    // Takes `next` as the host's state; when it unplugs the host, the traffic in flight goes
    // and devices opened before fail.
    void replaceState(HostState next);
    void unplug();

    void enqueue(const Report& report, int delayMs);
    // The pending reply to deliver next and the moment it is ready, if any.
    std::optional<std::pair<std::size_t, qint64>> nextReply() const;

    // What a device opened in generation `gen` does.
    int write(int gen, const quint8* bytes, int len, int timeoutMs);
    int read(int gen, quint8* bytes, int len, int timeoutMs);

private:
    void dropTraffic();
    void answer(quint8 command, const QByteArray& data, int delayMs);
    void sendDecoy(quint8 command, int delayMs);
    QByteArray defaultImage() const;
    void acknowledge(quint8 command);
    void sendUpload();
    void receive(const Report& r);
    Report takeReply(std::size_t index);
};

}  // namespace zarvo
