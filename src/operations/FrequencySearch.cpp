/*
 * Runs the channel search in two steps. StartSearch sends the request and says whether the wait is
 * worth starting; RunSearch then polls the link's ReplyReport until a reply, a cancel or the time
 * limit ends the loop, and decodes what the report holds. Both steps share the link's state, while
 * the profile is touched only through the owner thread.
 */
#include "operations/FrequencySearch.h"

#include "common/SettingsKeys.h"
#include "operations/Workspace.h"

#include <QCoreApplication>

#include <array>

namespace zarvo {

namespace {

// False when any text did not reach the profile's file.
bool storeTexts(Settings& s, const std::array<QString, 5>& texts) {
    const std::array<QString, 5> names = {keys::kPinlv, keys::kCdc1, keys::kCdc2, keys::kCtc1,
                                          keys::kCtc2};
    bool ok = true;
    // The write stands before "&& ok", so one failed text does not keep the later ones from being
    // written.
    for (size_t i = 0; i < names.size(); ++i)
        ok = s.writeText(keys::kZarvo, names[i], texts[i]) && ok;
    return ok;
}

void reportSettingsFailure(Workspace& ws) {
    ws.prompter.show(ws.settings.failureMessage(), kAppTitle, MsgIcon::Error);
}

}  // namespace

bool StartSearch(Workspace& ws, quint8 code) {
    HostLink& link = ws.link;
    link.setRequest(makePayload(code));
    if (link.WriteReport() == 0) {
        ws.prompter.show(QCoreApplication::translate("FrequencySearch", "设备未连接，请连接设备！"),
                         QCoreApplication::translate("FrequencySearch", "失败1"));
        return false;
    }
    if (link.HostConnected() == 0) link.FindHost();
    return link.HostConnected() == 1;
}

std::optional<SearchResult> RunSearch(Workspace& ws, SearchProgress& progress) {
    HostLink& link = ws.link;
    Clock& clock = ws.clock;
    // The profile is the owner thread's.
    auto store = [&ws](const std::array<QString, 5>& texts) {
        // ok is read right after the call, which relies on runOnOwnerThread returning only once
        // the lambda has run.
        bool ok = false;
        ws.runOnOwnerThread([&] { ok = storeTexts(ws.settings, texts); });
        return ok;
    };
    auto reportFailure = [&ws] {
        ws.runOnOwnerThread([&ws] { zarvo::reportSettingsFailure(ws); });
    };

    const qint64 start = clock.nowMs();
    bool cancelled = false;
    // A 7 left in byte 5 by an earlier reply would end the loop on its first pass.
    link.ReplyReport.fill(0);
    progress.show();
    // A failure here is kept until the progress display has closed; after a valid reply the second
    // store decides instead.
    const bool cleared =
        store({keys::kNothing, keys::kNothing, keys::kNothing, keys::kNothing, keys::kNothing});

    // The limit is checked before the sleep: a pass begun at 59 950 ms still polls at about 60 050
    // ms. A timeout has no branch of its own and goes on to the decoding below.
    while (clock.nowMs() - start <= kSearchLimitMs) {
        progress.setElapsed(clock.nowMs() - start);
        clock.sleepMs(kSearchPollMs);
        if (link.readHandleOpen()) link.pollReport();
        // Tested before the cancel flag, so a reply that arrives in the same pass as a cancel
        // wins.
        if (link.ReplyReport[5] == 7) break;
        if (progress.cancelled()) {
            cancelled = true;
            break;
        }
    }
    progress.close();
    if (cancelled) {
        if (!cleared) reportFailure();
        return std::nullopt;
    }

    if (link.HostConnected() == 1) {
        ws.log.append(QCoreApplication::translate("FrequencySearch", "读:") +
                      hexBytes(link.ReplyReport.data(), link.InputReportLength));
    }
    ws.log.selectLast();

    const SearchResult result = decodeSearchReply(link.ReplyReport);
    if (!result.valid) {
        ws.prompter.show(QCoreApplication::translate("FrequencySearch", "接收数据有误！"),
                         kAppTitle);
        if (!cleared) reportFailure();
        return std::nullopt;
    }
    // A result that the profile does not hold would be gone at the next look at it.
    if (!store({result.pinlv, result.cdc1, result.cdc2, result.ctc1, result.ctc2})) {
        reportFailure();
        return std::nullopt;
    }
    return result;
}

}  // namespace zarvo
