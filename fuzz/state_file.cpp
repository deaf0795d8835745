// Any bytes as the simulated host's state file. A file that loads describes a host that
// survives a few exchanges and saves to a file that loads to the same state; a file that is
// refused leaves the host as it was.
#include "MemoryFile.h"

#include "common/Clock.h"
#include "common/LogSink.h"
#include "common/Prompter.h"
#include "common/TransactView.h"
#include "link/Frame.h"
#include "link/HostLink.h"
#include "link/Transact.h"
#include "simhost/EmulatedHost.h"
#include "simhost/HostStateFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace zarvo;

void check(bool condition) {
    if (!condition) std::abort();
}

struct Log : LogSink {
    void append(const QString&) override {}
};
struct Boxes : Prompter {
    MsgResult show(const QString&, const QString&, MsgIcon, MsgButtons) override {
        return MsgResult::Ok;
    }
};
struct View : TransactView {
    void setProgress(int) override {}
    void clearVoiceSlots() override {}
};

const MemoryFile& file() {
    static const MemoryFile f("simulated-host.json");
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VirtualClock clock;
    EmulatedHost host(clock);
    const QJsonObject defaults = hoststate::toJson(host);
    QString error;
    if (!hoststate::load(host, file().write(data, size), &error)) {
        check(!error.isEmpty());
        check(hoststate::toJson(host) == defaults);
        return 0;
    }
    const QJsonObject state = hoststate::toJson(host);
    (void)hoststate::describe(host);

    // What was loaded is what a save writes, and loads again to the same state.
    EmulatedHost again(clock);
    check(hoststate::fromJson(again, state, &error));
    check(hoststate::toJson(again) == state);

    // A few exchanges with the host the file describes.
    Log log;
    Boxes boxes;
    View view;
    HostLink link(host, log, clock, boxes);
    for (const quint8 command : {cmd::kReadVersion, cmd::kReadSerial, cmd::kUploadTable})
        Transact(link, view, makePayload(command), true);
    return 0;
}
