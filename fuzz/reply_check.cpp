// Arbitrary 65-byte reports as the host's answers: the reply rule must agree with a plain
// reading of the frame layout, and Transact must end in the outcome that rule implies.
// Three inputs in four get the header and checksum of each report made right, and half of
// those reports echo the command, so Transact's success branch runs as often as its failures.
#include "common/Clock.h"
#include "common/LogSink.h"
#include "common/Prompter.h"
#include "common/TransactView.h"
#include "link/Frame.h"
#include "link/HostLink.h"
#include "link/Transact.h"
#include "simhost/EmulatedHost.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace zarvo;

struct Log : LogSink {
    void append(const QString& line) override { lines << line; }
    QStringList lines;
};

struct Boxes : Prompter {
    MsgResult show(const QString&, const QString& title, MsgIcon, MsgButtons) override {
        titles << title;
        return MsgResult::Ok;
    }
    QStringList titles;
};

struct View : TransactView {
    void setProgress(int value) override { progress.push_back(value); }
    void clearVoiceSlots() override { ++clears; }
    std::vector<int> progress;
    int clears = 0;
};

void check(bool condition) {
    if (!condition) std::abort();
}

// The reply rule, read straight from the frame layout.
bool plainRule(const Report& r) {
    if (r[0] != 0x00 || r[1] != 0x55 || r[2] != 0xAA || r[3] != 0x02) return false;
    const int length = r[5];
    if (6 + length >= kReportSize) return false;
    int sum = 0;
    for (int i = 3; i <= 5 + length; ++i) sum += r[i];
    return r[6 + length] == static_cast<quint8>(~sum);
}

const quint8 kCommands[] = {cmd::kSearchA,       cmd::kSearchB,     cmd::kInitHost,
                            cmd::kDownloadTable, cmd::kUploadTable, cmd::kUpgradeFirmware,
                            cmd::kLearnCaller,   cmd::kReadVersion, cmd::kWriteSerial,
                            cmd::kReadSerial};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const quint8 command = kCommands[data[0] % std::size(kCommands)];
    const bool expectReply = (data[0] & 0x80) == 0;
    const bool mend = (data[0] & 0x60) != 0x60;
    ++data;
    --size;

    std::vector<Report> replies;
    for (std::size_t at = 0; at < size && replies.size() < 8; at += kReportSize) {
        Report r{};
        std::copy_n(data + at, std::min<std::size_t>(kReportSize, size - at), r.begin());
        if (mend) {
            r[0] = 0x00;
            r[1] = 0x55;
            r[2] = 0xAA;
            r[3] = kDirHostToPc;
            if (r[4] < 0x80) r[4] = command;
            r[5] = static_cast<quint8>(r[5] % (kMaxDataLength + 1));
            r[6 + r[5]] = frameChecksum(r.data() + 3, r[5] + 3);
        }
        check(IsValidReply(r) == plainRule(r));
        // Whatever data a valid-looking frame carries, the host's own framing of it is valid.
        const int length = std::min<int>(r[5], kMaxDataLength);
        const Report rebuilt =
            makeReplyReport(r[4], QByteArray(reinterpret_cast<const char*>(r.data()) + 6, length));
        check(IsValidReply(rebuilt) && rebuilt[4] == r[4] && rebuilt[5] == length);
        replies.push_back(r);
    }

    VirtualClock clock;
    EmulatedHost host(clock);
    host.armSilent();
    for (const Report& r : replies) host.queueRawReply(r);
    Log log;
    Boxes boxes;
    View view;
    HostLink link(host, log, clock, boxes);

    const int result = Transact(link, view, makePayload(command), expectReply);

    if (!expectReply) {
        check(result == 1 && boxes.titles.isEmpty() && view.progress == std::vector<int>{0});
        return 0;
    }

    // What the rule says must happen: the first invalid report fails, the first valid one
    // echoing the command succeeds, running out of reports times out.
    std::size_t reads = 0;
    QString expectedTitle = QStringLiteral("失败2");
    for (const Report& r : replies) {
        ++reads;
        if (!plainRule(r)) {
            expectedTitle = QStringLiteral("发送失败3");
            break;
        }
        if (r[4] == command) {
            expectedTitle = QStringLiteral("发送成功");
            break;
        }
    }

    check(boxes.titles == QStringList{expectedTitle});
    check(result == (expectedTitle == QStringLiteral("发送成功") ? 1 : 0));
    check(static_cast<std::size_t>(log.lines.filter(QStringLiteral("读:")).size()) == reads);
    check(view.clears == (expectedTitle == QStringLiteral("发送失败3") ? 1 : 0));
    if (result == 1) {
        check(view.progress == (std::vector<int>{99, 0}));
        check(link.ReplyReport[4] == command && IsValidReply(link.ReplyReport));
    }
    return 0;
}
