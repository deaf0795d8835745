/*
 * Runs a loop that sends one learn request per pass, waits for a caller to be pressed, stores its
 * new keys and, when a name sequence is given, names its first key. Waiting happens on the calling
 * thread, while the store, the table and both callbacks are used through runOnOwnerThread. The
 * loop goes on until a stop, the caller limit, an unusable name, a lost device or a failed store
 * ends it, and each of these comes back as a result value.
 */
#include "operations/ContinuousLearning.h"

#include "common/KeyTypes.h"
#include "link/Frame.h"
#include "model/CorrespondenceTable.h"
#include "model/GridRules.h"
#include "model/NameSequence.h"
#include "operations/CallerLearning.h"
#include "operations/CorrespondenceSetter.h"
#include "operations/TableLoader.h"
#include "operations/Workspace.h"

#include <QCoreApplication>

#include <optional>

namespace zarvo {

namespace {

enum class Wait { Pressed, TimedOut, NotConnected };

// One learn request and the wait for its answer, without any message box. *feature gets the
// six digits the host reported; a garbled or foreign frame is passed over.
Wait waitForPress(Workspace& ws, QString* feature) {
    HostLink& link = ws.link;
    link.setRequest(makePayload(cmd::kLearnCaller));
    if (link.WriteReport() == 0) return Wait::NotConnected;
    for (;;) {
        if (link.ReadReport() == 0) return Wait::TimedOut;
        link.log().selectLast();
        // Byte 4 of the reply must match byte 4 of the request. A mismatch reads again without
        // sending the request anew, until ReadReport returns 0.
        if (!IsValidReply(link.ReplyReport) || link.ReplyReport[4] != link.RequestReport[4])
            continue;
        *feature = hexBytes(link.ReplyReport.data() + 6, 3);
        // The host's own timeout answer is folded into the same result as silence, so the caller
        // has one case to handle.
        return *feature == QStringLiteral("000000") ? Wait::TimedOut : Wait::Pressed;
    }
}

// Finds the row by its content, or gives -1. Row numbers from before a ReloadTable can't be relied
// on.
int rowOf(const Workspace& ws, const QString& code, const QString& key) {
    for (int r = 0; r < ws.table.rows(); ++r) {
        if (ws.table.cell(r, ColCode) == code && ws.table.cell(r, ColKey) == key) return r;
    }
    return -1;
}

// Makes row (code, key) a call row named name and stores it through 设置对应关系. The row is
// new, so it has no voices: the slots are emptied first.
bool storeName(Workspace& ws, const QString& code, const QString& key, const QString& name) {
    const int r = rowOf(ws, code, key);
    if (r < 0) return false;
    // The type has to be set before SetCorrespondence, because prepareRow copies the name only for
    // a call row.
    ws.table.setType(r, kTypeCall);
    if (!ws.table.setName(r, name)) return false;
    ws.voiceSlots.clear();
    return SetCorrespondence(ws, r);
}

ContinuousLearnResult ended(ContinuousLearnEnd end, int callers, const QString& message = {}) {
    return ContinuousLearnResult{end, callers, message};
}

}  // namespace

ContinuousLearnResult LearnCallersContinuously(Workspace& ws,
                                               const ContinuousLearnOptions& options) {
    const int keyCount = keyCountFromText(options.keyCountText);
    if (keyCount > kMaxKeyCount) {
        return ended(ContinuousLearnEnd::BadKeyCount, 0,
                     QCoreApplication::translate("ContinuousLearning",
                                                 "呼叫器键值个数不能大于9，请重新选择！"));
    }
    if (keyCount < 1) {
        return ended(ContinuousLearnEnd::BadKeyCount, 0,
                     QCoreApplication::translate("ContinuousLearning",
                                                 "呼叫器键值个数应为1～9，请重新选择！"));
    }

    // Stays empty when no first name is given, which switches off the name check and the naming
    // below.
    std::optional<NameSequence> names;
    if (!options.firstName.isEmpty()) {
        names = NameSequence::from(options.firstName);
        if (!names) {
            return ended(ContinuousLearnEnd::BadName, 0,
                         QCoreApplication::translate("ContinuousLearning", "名称“%1”须以数字结尾")
                             .arg(options.firstName));
        }
    }

    int callers = 0;
    for (;;) {
        // The front's stop belongs to its thread, as do the store and the table below.
        bool stop = false;
        // The lambda fills a local that is read on the next line, so runOnOwnerThread must not
        // return before it has run.
        if (options.stopRequested) ws.runOnOwnerThread([&] { stop = options.stopRequested(); });
        if (stop) return ended(ContinuousLearnEnd::Stopped, callers);
        // With maxCallers 2, the run ends on the pass after the second new caller, before another
        // request is sent.
        if (options.maxCallers > 0 && callers >= options.maxCallers)
            return ended(ContinuousLearnEnd::CountReached, callers);
        QString message;
        // Checked before the wait, so no press is taken while the next name can't be used.
        if (names && !acceptDisplayText(names->current(), &message)) {
            return ended(ContinuousLearnEnd::BadName, callers,
                         QCoreApplication::translate("ContinuousLearning", "名称“%1”：%2")
                             .arg(names->current(), message));
        }

        QString feature;
        const Wait wait = waitForPress(ws, &feature);
        if (wait == Wait::NotConnected) {
            return ended(
                ContinuousLearnEnd::NotConnected, callers,
                QCoreApplication::translate("ContinuousLearning", "设备未连接，请连接设备！"));
        }
        // Goes back through the stop test, so a stop asked for during a wait takes effect once
        // that wait is over.
        if (wait == Wait::TimedOut) continue;

        // A return inside the lambda leaves only the lambda, so the result that ends the run is
        // carried out through this variable.
        std::optional<ContinuousLearnResult> end;
        ws.runOnOwnerThread([&] {
            const CallerKeys keys = callerKeys(ws, feature, keyCount, keyCount == 1);
            if (!StoreCallerKeys(ws, keys.code, keys.fresh)) {
                ReloadTable(ws);
                end =
                    ended(ContinuousLearnEnd::StoreFailed, callers, ws.store.writeFailedMessage());
                return;
            }
            ReloadTable(ws);

            LearnedCaller caller;
            caller.code = keys.code;
            caller.added = keys.fresh;
            caller.skipped = keys.known;
            // With a key count of 1, the key is the sixth digit of the feature: 123453 gives key
            // 3. With more keys, the first is key 1.
            const QString firstKey = keyCount == 1 ? feature.mid(5, 1) : QStringLiteral("1");
            // A press whose first key is already registered uses up no name, so A01 waits for the
            // next caller whose first key is new.
            if (names && keys.fresh.contains(firstKey)) {
                caller.name = names->current();
                caller.nameStored = storeName(ws, keys.code, firstKey, caller.name);
                names->next();
            }
            if (!keys.fresh.isEmpty()) ++callers;
            if (options.onCaller) options.onCaller(caller);
            // nameStored is true unless storeName failed, so presses without a name pass here. The
            // caller has already been counted and reported.
            if (!caller.nameStored) {
                end =
                    ended(ContinuousLearnEnd::StoreFailed, callers, ws.store.writeFailedMessage());
            }
        });
        if (end) return *end;
    }
}

// Leaves out empty parts. Code 12345 with added keys 1 and 2 and name A01 gives "呼叫器 12345  已登记键值
// 1 2；名称 A01".
QString describeLearnedCaller(const LearnedCaller& caller) {
    QStringList parts;
    if (!caller.added.isEmpty())
        parts << QCoreApplication::translate("ContinuousLearning", "已登记键值 %1")
                     .arg(caller.added.join(QLatin1Char(' ')));
    if (!caller.name.isEmpty())
        parts << QCoreApplication::translate("ContinuousLearning", "名称 %1").arg(caller.name);
    if (!caller.skipped.isEmpty()) {
        parts << QCoreApplication::translate("ContinuousLearning",
                                             "键值 %1：此呼叫器键值号已登记！")
                     .arg(caller.skipped.join(QLatin1Char(' ')));
    }
    return QCoreApplication::translate("ContinuousLearning", "呼叫器 %1  %2")
        .arg(caller.code, parts.join(QCoreApplication::translate("ContinuousLearning", "；")));
}

}  // namespace zarvo
