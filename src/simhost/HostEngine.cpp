/*
 * Plays the host's end of the link: a written report is checked, applied to the state and answered
 * by queued replies, which a read hands out once they are due. Faults act at different points:
 * silence and decoys when an answer is queued, spoiled frames when a reply is taken, slow writes
 * and the unplug countdown in the write itself. An unplug raises the generation, so a device
 * opened earlier stays dead even after the host is plugged in again. The private helpers take no
 * lock and rely on their caller to hold the mutex.
 */
#include "simhost/HostEngine.h"

#include "common/Clock.h"
#include "common/SystemParameters.h"
#include "protocol/ChunkFrame.h"
#include "protocol/ParameterBlock.h"

#include <algorithm>

namespace zarvo {

namespace {

void spoil(Report& r, ReplyFault kind) {
    switch (kind) {
        case ReplyFault::BadChecksum: {
            // The checksum follows the data, at 6 + length. Capping the length at 58 keeps that
            // index within the 65-byte report, even if another fault has already raised the length
            // byte to 59.
            const int length = std::min<int>(r[5], kMaxDataLength);
            r[6 + length] = static_cast<quint8>(r[6 + length] + 1);
            break;
        }
        case ReplyFault::WrongReportId:
            r[0] = 0x01;
            break;
        case ReplyFault::WrongDirection: {
            r[3] = kDirPcToHost;
            const int length = std::min<int>(r[5], kMaxDataLength);
            // The checksum covers direction, command, length and data, hence length + 3 bytes from
            // index 3. Recomputing it leaves the direction as the one thing wrong with the frame.
            r[6 + length] = frameChecksum(r.data() + 3, length + 3);
            break;
        }
        case ReplyFault::LengthTooLarge:
            r[5] = kMaxDataLength + 1;
            break;
    }
}

QByteArray bytesOf(const quint8* p, int n) {
    return QByteArray(reinterpret_cast<const char*>(p), n);
}

// One frame of a chunked transfer; true when it completed the transfer.
bool takeChunk(Transfer& t, const quint8* data, int n) {
    // For a transfer of three frames, frame 1 sets frames to 3 and next to 2, frame 2 moves next
    // to 3, and frame 3 returns true. The caller must then take the bytes and reset the transfer.
    const std::optional<ChunkFrame::Piece> frame = ChunkFrame::read(data, n);
    if (!frame || frame->frames == 0) {
        t = {};
        return false;
    }
    // Frame 1 starts afresh at any point, so the PC can restart a transfer it has given up
    // halfway.
    if (frame->sequence == 1) {
        t = {};
        t.frames = frame->frames;
    } else if (t.frames != frame->frames || frame->sequence != t.next) {
        // A lost or repeated frame spoils the transfer; the host waits for a new first one.
        t = {};
        return false;
    }
    t.bytes.append(frame->piece);
    t.next = frame->sequence + 1;
    return frame->sequence == frame->frames;
}

}  // namespace

void HostEngine::replaceState(HostState next) {
    // Has to be worked out before the old state is overwritten. Replacing one plugged state by
    // another leaves the generation and the queued replies alone.
    const bool unplugged = state.plugged && !next.plugged;
    state = std::move(next);
    if (unplugged) ++generation;
    if (!state.plugged) dropTraffic();
}

void HostEngine::unplug() {
    if (state.plugged) ++generation;
    state.plugged = false;
    dropTraffic();
}

void HostEngine::dropTraffic() {
    pending.clear();
    download = {};
    upgrade = {};
}

void HostEngine::enqueue(const Report& report, int delayMs) {
    pending.push_back({clock->nowMs() + std::max(delayMs, 0), report, false});
}

// Queues the answer to `command`, after a decoy of another command when that is armed.
void HostEngine::answer(quint8 command, const QByteArray& data, int delayMs) {
    // Silence is checked before the decoy, so a silent host does not use up the armed decoy count.
    if (state.silent) return;
    sendDecoy(command, delayMs);
    enqueue(makeReplyReport(command, data), delayMs);
}

void HostEngine::sendDecoy(quint8 command, int delayMs) {
    if (state.otherFirst <= 0) return;
    --state.otherFirst;
    // The decoy is a version reply, except to a version request, which gets the serial reply, so
    // its command always differs from the one asked. It has the same delay as the real answer and
    // goes out first because it is queued first.
    if (command != cmd::kReadVersion) {
        enqueue(makeReplyReport(cmd::kReadVersion, state.version.toLatin1().left(kMaxDataLength)),
                delayMs);
    } else {
        enqueue(makeReplyReport(cmd::kReadSerial, state.serial), delayMs);
    }
}

QByteArray HostEngine::defaultImage() const {
    // The profile's defaults (volume 9, cancel time 60 s, 8 calls in turn, dwell 30 s, MP3
    // voice) and the host's clock: hour, minute, second.
    SystemParameters params;
    // Needs clockBytes to hold three bytes; the state file reader refuses any other size.
    params.hour = static_cast<quint8>(state.clockBytes[0]);
    params.minute = static_cast<quint8>(state.clockBytes[1]);
    params.second = static_cast<quint8>(state.clockBytes[2]);
    return ParameterBlock::encode(params);
}

void HostEngine::acknowledge(quint8 command) {
    answer(command, state.wrongAck ? QByteArray(1, '\x01') : QByteArray(), state.replyDelayMs);
}

void HostEngine::sendUpload() {
    // Does not go through answer(), which would put a decoy before each frame instead of one
    // before the whole upload. Silence therefore has to be checked here as well.
    if (state.silent) return;
    const QByteArray source = state.image.isEmpty() ? defaultImage() : state.image;
    const int frames = static_cast<int>(ChunkFrame::frameCount(source.size()));
    sendDecoy(cmd::kUploadTable, state.replyDelayMs);
    for (int k = 1; k <= frames; ++k) {
        // Frames are spaced by the reply delay: at 2 ms, frames 1, 2 and 3 fall due after about 2,
        // 4 and 6 ms. At 0 ms they are due together and leave in queue order.
        enqueue(makeReplyReport(cmd::kUploadTable, ChunkFrame::data(source, k)),
                state.replyDelayMs * k);
    }
}

void HostEngine::receive(const Report& r) {
    // The host takes only well-formed request frames.
    if (r[1] != 0x55 || r[2] != 0xAA || r[3] != kDirPcToHost) return;
    const int n = r[5];
    // The length test must stand first, as n is used to index the checksum. A malformed request
    // gets no reply at all.
    if (n > kMaxDataLength || r[6 + n] != frameChecksum(r.data() + 3, n + 3)) return;
    const quint8 command = r[4];
    const quint8* data = r.data() + 6;

    switch (command) {
        case cmd::kLearnCaller:
            // Leaving here keeps a waiting key press in the queue for a later request.
            if (state.silent) break;
            if (!state.presses.empty()) {
                answer(command, state.presses.front(), state.replyDelayMs);
                state.presses.pop_front();
            } else {
                sendDecoy(command, state.replyDelayMs);
                PendingReply p;
                // With no press waiting, three zero bytes are queued as the answer for when the
                // learn wait runs out; takeReply swaps in a press that arrives before the reply is
                // read.
                p.due = clock->nowMs() + state.learnWaitMs;
                p.report = makeReplyReport(command, QByteArray(3, '\0'));
                p.learn = true;
                pending.push_back(p);
            }
            break;
        case cmd::kReadVersion:
            answer(command, state.version.toLatin1().left(kMaxDataLength), state.replyDelayMs);
            break;
        case cmd::kWriteSerial:
            state.serial = bytesOf(data, n);
            answer(command, {}, state.replyDelayMs);
            break;
        case cmd::kReadSerial:
            answer(command, state.serial, state.replyDelayMs);
            break;
        case cmd::kInitHost:
            // Only the table goes; the parameters and the clock stay as they were.
            state.image = state.image.size() >= ParameterBlock::kSize
                              ? state.image.left(ParameterBlock::kSize)
                              : QByteArray();
            // Drops a half-received download, so its remaining frames cannot bring a table back
            // after the reset.
            download = {};
            answer(command, {}, state.replyDelayMs);
            break;
        case cmd::kSearchA:
        case cmd::kSearchB:
            answer(command, encodeSearchReply(state.channel), state.searchDelayMs);
            break;
        case cmd::kDownloadTable:
            // Frames before the last one get no reply; the single acknowledgement follows the
            // completed transfer. The clock is taken from the new image only if that image yields
            // clock bytes.
            if (takeChunk(download, data, n)) {
                state.image = download.bytes;
                const QByteArray sentClock = ParameterBlock::clockBytes(state.image);
                if (!sentClock.isEmpty()) state.clockBytes = sentClock;
                download = {};
                acknowledge(command);
            }
            break;
        case cmd::kUploadTable:
            sendUpload();
            break;
        case cmd::kUpgradeFirmware:
            if (takeChunk(upgrade, data, n)) {
                state.firmware = upgrade.bytes;
                upgrade = {};
                acknowledge(command);
            }
            break;
        default:
            break;
    }
}

std::optional<std::pair<std::size_t, qint64>> HostEngine::nextReply() const {
    std::optional<std::pair<std::size_t, qint64>> best;
    const qint64 now = clock->nowMs();
    // The queue is not sorted by time: a learn reply due in 4500 ms may stand before one due in 2
    // ms, so every entry is looked at. The strict comparison lets the earlier entry win a tie. A
    // learn reply counts as due now once a press is waiting.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const PendingReply& p = pending[i];
        const qint64 due = (p.learn && !state.presses.empty()) ? std::min(now, p.due) : p.due;
        if (!best || due < best->second) best = std::make_pair(i, due);
    }
    return best;
}

Report HostEngine::takeReply(std::size_t index) {
    PendingReply p = pending[index];
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
    if (p.learn && !state.presses.empty()) {
        p.report = makeReplyReport(cmd::kLearnCaller, state.presses.front());
        state.presses.pop_front();
    }
    // Each delivered reply, decoys and upload frames included, counts down every armed fault. A
    // fault with 3 remaining lets two replies pass and spoils the third, and several faults may
    // hit the same reply.
    for (auto it = state.replyFaults.begin(); it != state.replyFaults.end();) {
        if (--it->remaining <= 0) {
            spoil(p.report, it->kind);
            it = state.replyFaults.erase(it);
        } else {
            ++it;
        }
    }
    return p.report;
}

int HostEngine::write(int gen, const quint8* bytes, int len, int timeoutMs) {
    std::unique_lock<std::recursive_mutex> held(mutex);
    if (!alive(gen)) return -1;
    if (state.slowWrite) {
        // The lock is released for the sleep so that other callers are not held up. The report is
        // neither recorded nor processed.
        held.unlock();
        clock->sleepMs(timeoutMs + 1);
        return 0;
    }
    Report r{};
    std::copy_n(bytes, std::clamp(len, 0, kReportSize), r.begin());
    written.push_back(r);
    receive(r);
    // The countdown runs after the report is processed, so the last write still succeeds and
    // changes the state, but unplugging discards the replies it queued.
    if (state.unplugAfter > 0 && --state.unplugAfter == 0) unplug();
    return len;
}

int HostEngine::read(int gen, quint8* bytes, int len, int timeoutMs) {
    // The wait passes in steps, as a device's does: a press or an unplug that comes while the
    // link waits (the panel, a test on the clock's sleeps) is seen within one step.
    constexpr qint64 kStepMs = 50;
    const qint64 deadline = clock->nowMs() + std::max(timeoutMs, 0);
    std::unique_lock<std::recursive_mutex> held(mutex);
    for (;;) {
        // Checked on each pass, since the host may be unplugged while the lock is released for the
        // sleep.
        if (!alive(gen)) return -1;
        const auto next = nextReply();
        const qint64 now = clock->nowMs();
        if (next && next->second <= now) {
            const Report r = takeReply(next->first);
            const int n = std::clamp(len, 0, kReportSize);
            std::copy_n(r.begin(), n, bytes);
            return n;
        }
        // Stands after the check for a ready reply, so a read with timeout 0 still gets one that
        // is already due.
        if (now >= deadline) return 0;
        // With nothing queued, a 120 ms timeout sleeps 50, 50 and 20 ms. The wait is never zero
        // here: both the deadline and the next reply lie in the future.
        qint64 wait = std::min(deadline - now, kStepMs);
        if (next) wait = std::min(wait, next->second - now);
        held.unlock();
        clock->sleepMs(static_cast<int>(wait));
        held.lock();
    }
}

}  // namespace zarvo
