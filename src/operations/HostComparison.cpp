#include "operations/HostComparison.h"

#include "model/ParameterProfile.h"
#include "operations/HostTableFetch.h"
#include "operations/Workspace.h"

namespace zarvo {

std::optional<TableDiff> CompareWithHost(Workspace& ws, const QString& name) {
    HostOperationGuard guard(ws);
    if (!guard) return std::nullopt;
    const HostTableFetch fetched = FetchHostTable(ws, QString());
    if (!fetched.ok()) {
        // A silent host is already in the link's log; the other failures say what happened.
        if (fetched.status != HostTableFetch::Status::NoReply)
            ws.prompter.show(fetched.failureText(), hostComparisonTitle(), MsgIcon::Exclamation);
        return std::nullopt;
    }
    const SystemParameters fileParams = ParameterProfile::readForDownload(ws.settings, QTime());
    return diffWithHost(ws.store.SelectFileRows(name), fileParams, fetched.records,
                        fetched.params.value_or(SystemParameters{}));
}

}  // namespace zarvo
