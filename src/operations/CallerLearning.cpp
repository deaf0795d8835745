#include "operations/CallerLearning.h"

#include "link/Frame.h"
#include "link/Transact.h"
#include "model/GridRules.h"
#include "operations/TableLoader.h"
#include "operations/Workspace.h"

namespace zarvo {

int LearnCaller(Workspace& ws) {
    HostOperationGuard guard(ws);
    if (!guard) return 0;

    const QString countText = ws.keyCountText;
    const int n = keyCountFromText(countText);
    if (n > kMaxKeyCount) {
        ws.prompter.show(QStringLiteral("呼叫器键值个数不能大于9，请重新选择！"), kAppTitle,
                         MsgIcon::Exclamation);
        return 0;
    }

    if (Transact(ws.link, ws, makePayload(cmd::kLearnCaller), true) == 0) return 0;

    const Report& reply = ws.link.ReplyReport;
    const QString feature = hexBytes(reply.data() + 6, 3);
    if (feature == QStringLiteral("000000")) {
        ws.prompter.show(QStringLiteral("设置呼叫器超时"), QStringLiteral("超时"));
        return 0;
    }

    const QString callerCode = feature.left(5);
    const QString file = ws.currentName();
    QStringList newKeys;
    for (int k = 1; k <= n; ++k) {
        const QString key =
            countText == QStringLiteral("1") ? feature.mid(5, 1) : QString::number(k);
        if (ws.table.hasKey(callerCode, key)) {
            ws.prompter.show(QStringLiteral("此呼叫器键值号已登记！"), kAppTitle);
            continue;
        }
        newKeys << key;
    }
    // The caller's keys are kept all together or not at all.
    bool stored = true;
    if (!newKeys.isEmpty()) {
        stored = ws.store.beginTransaction();
        for (const QString& key : newKeys)
            stored = stored && ws.store.InsertLearnedKey(callerCode, key, file);
        stored = stored && ws.store.commit();
        if (!stored) {
            ws.store.rollback();
            ws.reportStoreFailure();
        }
    }
    ReloadTable(ws);
    return stored ? 1 : 0;
}

}  // namespace zarvo
