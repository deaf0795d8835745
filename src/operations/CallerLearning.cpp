/*
 * Teaches the program a caller by asking the host for it. LearnCaller reads the chosen key count
 * on the owner thread, sends the request over the link and takes the feature code from the reply.
 * callerKeys then sorts the keys by whether the loaded table has them, and StoreCallerKeys writes
 * the missing ones in one transaction.
 */
#include "operations/CallerLearning.h"

#include "link/Frame.h"
#include "link/Transact.h"
#include "model/GridRules.h"
#include "operations/TableLoader.h"
#include "operations/Workspace.h"

#include <QCoreApplication>

namespace zarvo {

CallerKeys callerKeys(const Workspace& ws, const QString& feature, int keyCount, bool keyFromCode) {
    CallerKeys out;
    out.code = feature.left(5);
    for (int k = 1; k <= keyCount; ++k) {
        // For feature "123456" the code is "12345"; keyFromCode gives key "6", while a count of 3
        // without it gives "1", "2" and "3".
        const QString key = keyFromCode ? feature.mid(5, 1) : QString::number(k);
        (ws.table.hasKey(out.code, key) ? out.known : out.fresh) << key;
    }
    return out;
}

bool StoreCallerKeys(Workspace& ws, const QString& code, const QStringList& keys) {
    if (keys.isEmpty()) return true;
    const QString file = ws.currentName();
    bool stored = ws.store.beginTransaction();
    // After the first refusal the && skips the other inserts and the commit, so the rollback
    // leaves none of the keys behind.
    for (const QString& key : keys) stored = stored && ws.store.InsertLearnedKey(code, key, file);
    stored = stored && ws.store.commit();
    if (!stored) ws.store.rollback();
    return stored;
}

int LearnCaller(Workspace& ws) {
    QString countText;
    ws.runOnOwnerThread([&] { countText = ws.keyCountText; });
    const int n = keyCountFromText(countText);
    if (n > kMaxKeyCount) {
        ws.prompter.show(
            QCoreApplication::translate("CallerLearning", "呼叫器键值个数不能大于9，请重新选择！"),
            kAppTitle, MsgIcon::Exclamation);
        return 0;
    }

    if (Transact(ws.link, ws, makePayload(cmd::kLearnCaller), true) == 0) return 0;

    const Report& reply = ws.link.ReplyReport;
    // Three bytes from offset 6 become six hex digits; six zeros are handled below as a timeout.
    const QString feature = hexBytes(reply.data() + 6, 3);
    if (feature == QStringLiteral("000000")) {
        ws.prompter.show(QCoreApplication::translate("CallerLearning", "设置呼叫器超时"),
                         QCoreApplication::translate("CallerLearning", "超时"));
        return 0;
    }

    bool stored = false;
    ws.runOnOwnerThread([&] {
        const CallerKeys keys = callerKeys(ws, feature, n, countText == QStringLiteral("1"));
        for (qsizetype i = 0; i < keys.known.size(); ++i)
            ws.prompter.show(
                QCoreApplication::translate("CallerLearning", "此呼叫器键值号已登记！"), kAppTitle);
        stored = StoreCallerKeys(ws, keys.code, keys.fresh);
        if (!stored) ws.reportStoreFailure();
        ReloadTable(ws);
    });
    return stored ? 1 : 0;
}

}  // namespace zarvo
