/*
 * Stands in for HID hardware in the link tests. The backend and the devices it opens share one
 * Script through a shared_ptr, so a changed write mode or report length also reaches devices
 * already open, and the script lives as long as its last user. A test sets up devices and replies,
 * the link enumerates, opens, writes and reads, and the test then looks at what was recorded. The
 * Clock is held by reference and must outlive them all.
 */
#include "link/ScriptedHidBackend.h"

#include "common/Clock.h"

#include <QHash>

#include <algorithm>
#include <deque>

namespace zarvo::test {

struct ScriptedHidBackend::Script {
    explicit Script(Clock& c) : clock(c) {}

    struct Reply {
        Report report;
        qint64 dueMs;
    };

    Clock& clock;
    std::vector<HidDeviceInfo> devices;
    // Bumped by every unplug, so that devices opened before it stay dead.
    QHash<QString, int> generation;
    QString pendingUnplugPath;
    int writesBeforeUnplug = 0;
    QString failureText;
    QString openRefusal;
    OpenFailure openRefusalKind = OpenFailure::Denied;
    QStringList vanished;
    int shortWriteBytes = 0;
    int inputLength = kReportSize;
    int outputLength = kReportSize;
    bool slowWrites = false;
    std::deque<Reply> replies;
    std::vector<Report> written;
    QStringList opened;

    bool listed(const QString& path) const {
        return std::any_of(devices.begin(), devices.end(),
                           [&](const HidDeviceInfo& d) { return d.path == path; });
    }

    // Being listed is not enough. A path never unplugged counts as generation 0; after an unplug
    // and a new plug it is listed again at generation 1, so a device opened at 0 stays dead.
    bool alive(const QString& path, int gen) const {
        return listed(path) && generation.value(path) == gen;
    }

    void unplug(const QString& path) {
        devices.erase(std::remove_if(devices.begin(), devices.end(),
                                     [&](const HidDeviceInfo& d) { return d.path == path; }),
                      devices.end());
        ++generation[path];
    }

    int write(const QString& path, int gen, const quint8* data, int len, int timeoutMs) {
        if (!alive(path, gen)) return -1;
        // A slow write returns before it is recorded or counted towards a pending unplug. The
        // extra millisecond puts the clock past the limit, not just on it.
        if (slowWrites) {
            clock.sleepMs(timeoutMs + 1);
            return 0;
        }
        const int taken = shortWriteBytes > 0 ? std::min(shortWriteBytes, len) : len;
        Report r{};
        std::copy_n(data, std::clamp(taken, 0, kReportSize), r.begin());
        written.push_back(r);
        // Only writes to the watched path count down, and 0 means that nothing is pending. With 2,
        // the first write leaves 1 and the second unplugs the device after recording its report;
        // that write still succeeds, and the next one returns -1.
        if (path == pendingUnplugPath && writesBeforeUnplug > 0 && --writesBeforeUnplug == 0) {
            unplug(path);
        }
        return taken;
    }

    int read(const QString& path, int gen, quint8* data, int len, int timeoutMs) {
        if (!alive(path, gen)) return -1;
        const qint64 now = clock.nowMs();
        const int wait = std::max(timeoutMs, 0);
        // Only the front reply is looked at, so one queued later but due earlier waits behind it.
        // At 1000 with a timeout of 50, a reply due at 1030 moves the clock by 30 and is returned;
        // one due at 1051 stays queued while the clock moves by 50.
        if (!replies.empty() && replies.front().dueMs <= now + wait) {
            if (replies.front().dueMs > now) {
                clock.sleepMs(static_cast<int>(replies.front().dueMs - now));
            }
            const int n = std::clamp(len, 0, kReportSize);
            std::copy_n(replies.front().report.begin(), n, data);
            replies.pop_front();
            return n;
        }
        clock.sleepMs(wait);
        return 0;
    }
};

namespace {

class ScriptedDevice : public HidDevice {
public:
    ScriptedDevice(std::shared_ptr<ScriptedHidBackend::Script> script, QString path)
        : m_script(std::move(script)),
          m_path(std::move(path)),
          m_generation(m_script->generation.value(m_path)) {}

    int write(const quint8* data, int len, int timeoutMs) override {
        return noted(m_script->write(m_path, m_generation, data, len, timeoutMs));
    }
    int read(quint8* data, int len, int timeoutMs) override {
        return noted(m_script->read(m_path, m_generation, data, len, timeoutMs));
    }
    QString lastError() const override { return m_lastError; }
    int inputReportLength() const override { return m_script->inputLength; }
    int outputReportLength() const override { return m_script->outputLength; }

private:
    // Takes the failure text at the moment a call fails, so a later setFailureText does not change
    // it. A timeout (0) or a success leaves the previous error in place.
    int noted(int result) {
        if (result < 0) m_lastError = m_script->failureText;
        return result;
    }

    // m_generation is initialized through m_script and m_path, so it has to stay declared after
    // them.
    std::shared_ptr<ScriptedHidBackend::Script> m_script;
    QString m_path;
    int m_generation;
    QString m_lastError;
};

}  // namespace

ScriptedHidBackend::ScriptedHidBackend(Clock& clock) : m_script(std::make_shared<Script>(clock)) {}

ScriptedHidBackend::~ScriptedHidBackend() = default;

std::vector<HidDeviceInfo> ScriptedHidBackend::enumerate() {
    return m_script->devices;
}

std::unique_ptr<HidDevice> ScriptedHidBackend::open(const HidDeviceInfo& info, QString* error) {
    return tryOpen(info, error, nullptr);
}

std::unique_ptr<HidDevice> ScriptedHidBackend::tryOpen(const HidDeviceInfo& info, QString* error,
                                                       OpenFailure* failure) {
    // Recorded before the checks, so failed attempts are listed too.
    m_script->opened << info.path;
    if (failure) *failure = OpenFailure::Refused;
    // Checked first, so a vanished path gives Gone even when a refusal is scripted as well.
    if (m_script->vanished.contains(info.path)) {
        if (failure) *failure = OpenFailure::Gone;
        if (error) *error = QStringLiteral("%1: No such file or directory").arg(info.path);
        return nullptr;
    }
    // A scripted refusal wins over an unlisted path, and only it brings its own kind; an unlisted
    // path keeps the Refused set above.
    QString refusal = m_script->openRefusal;
    if (refusal.isEmpty() && !m_script->listed(info.path)) {
        refusal = QStringLiteral("%1: No such device").arg(info.path);
    }
    if (!refusal.isEmpty()) {
        if (error) *error = refusal;
        if (failure && !m_script->openRefusal.isEmpty()) *failure = m_script->openRefusalKind;
        return nullptr;
    }
    return std::make_unique<ScriptedDevice>(m_script, info.path);
}

void ScriptedHidBackend::plug(const HidDeviceInfo& info, int position) {
    auto& devices = m_script->devices;
    const int size = static_cast<int>(devices.size());
    const int at = position < 0 ? size : std::min(position, size);
    devices.insert(devices.begin() + at, info);
}

void ScriptedHidBackend::unplug(const QString& path) {
    m_script->unplug(path);
}

void ScriptedHidBackend::unplugAfterWrites(const QString& path, int writes) {
    m_script->pendingUnplugPath = path;
    m_script->writesBeforeUnplug = writes;
}

void ScriptedHidBackend::setFailureText(const QString& text) {
    m_script->failureText = text;
}

void ScriptedHidBackend::refuseOpen(const QString& error, OpenFailure kind) {
    m_script->openRefusal = error;
    m_script->openRefusalKind = kind;
}

void ScriptedHidBackend::vanishBeforeOpen(const QString& path) {
    m_script->vanished << path;
}

void ScriptedHidBackend::setReportLengths(int input, int output) {
    m_script->inputLength = input;
    m_script->outputLength = output;
}

void ScriptedHidBackend::setSlowWrites(bool on) {
    m_script->slowWrites = on;
}

void ScriptedHidBackend::setShortWrites(int bytes) {
    m_script->shortWriteBytes = bytes;
}

// The due time is fixed here, not when a read starts. The queue belongs to the script and not to a
// path, so whichever open device reads first gets the reply.
void ScriptedHidBackend::queueReply(const Report& report, int delayMs) {
    m_script->replies.push_back({report, m_script->clock.nowMs() + delayMs});
}

int ScriptedHidBackend::pendingReplyCount() const {
    return static_cast<int>(m_script->replies.size());
}

const std::vector<Report>& ScriptedHidBackend::written() const {
    return m_script->written;
}

QStringList ScriptedHidBackend::opened() const {
    return m_script->opened;
}

}  // namespace zarvo::test
