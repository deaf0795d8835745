/*
 * Fetches the host's table first, then reads the file's rows and the profile's parameters and
 * compares both sides in memory.
 */
#include "operations/HostComparison.h"

#include "model/ParameterProfile.h"
#include "operations/HostTableFetch.h"
#include "operations/Workspace.h"

namespace zarvo {

std::optional<TableDiff> CompareWithHost(Workspace& ws, const QString& name) {
    const HostTableFetch fetched = FetchHostTable(ws, QString());
    if (!fetched.ok()) {
        // A silent host is already in the link's log; the other failures say what happened.
        if (fetched.status != HostTableFetch::Status::NoReply)
            ws.prompter.show(fetched.failureText(), hostComparisonTitle(), MsgIcon::Exclamation);
        return std::nullopt;
    }
    std::optional<TableDiff> diff;
    // Store and profile are both read on the owner thread; the fetch stays outside, so that thread
    // is not held while the host answers.
    ws.runOnOwnerThread([&] {
        const SystemParameters fileParams = ParameterProfile::readForDownload(ws.settings, QTime());
        // A host table without parameters is compared as if it held default ones.
        diff = diffWithHost(ws.store.SelectFileRows(name), fileParams, fetched.records,
                            fetched.params.value_or(SystemParameters{}));
    });
    return diff;
}

}  // namespace zarvo
