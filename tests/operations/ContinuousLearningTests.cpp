/*
 * Runs continuous learning against an emulated host and checks the rows it adds, the report for
 * each press and the reason a run ends. The stop callback is asked before each wait, so the tests
 * also use it as a script that queues key presses or clears a fault at that moment. A caller that
 * is pressed reaches the table and the report without a message box. Ends by stop, count, bad
 * setting, bad next name and lost connection each have their own result value.
 */
#include "operations/ContinuousLearning.h"
#include "operations/WorkspaceFixture.h"

#include "link/Frame.h"

#include <functional>
#include <map>

using namespace zarvo;
using namespace zarvo::test;

namespace {

const QString kCall = QStringLiteral("呼叫");

// The lists of callers and lines grow over all runs of one test and are not cleared by run().
class ContinuousLearnTest : public WorkspaceFixture {
protected:
    // Runs with a script keyed by the number of the wait about to start (1, 2, ...): each
    // entry queues presses before that wait; the run is stopped before wait stopAt.
    ContinuousLearnResult run(const QString& keys, const QString& names,
                              std::map<int, QStringList> presses, int stopAt, int maxCallers = 0) {
        // The options hold lambdas that refer to locals of run(), which works because the learning
        // call returns before run() does.
        ContinuousLearnOptions o;
        o.keyCountText = keys;
        o.firstName = names;
        o.maxCallers = maxCallers;
        int wait = 0;
        o.stopRequested = [&, presses] {
            ++wait;
            // The count starts at 1, so a stopAt of 0 never matches. Such a run must end for
            // another reason, or it would go on forever.
            if (wait == stopAt) return true;
            const auto it = presses.find(wait);
            if (it != presses.end()) {
                // Several codes may be queued before one wait. One wait uses up one press, and the
                // rest stay pending in the host.
                for (const QString& code : it->second) host->queueKeyPress(code);
            }
            return false;
        };
        o.onCaller = [&](const LearnedCaller& c) {
            // The caller is kept both as data and as the text a user would read, so a test can
            // check either.
            callers.push_back(c);
            lines << describeLearnedCaller(c);
        };
        return LearnCallersContinuously(*ws, o);
    }

    int learnRequests() const {
        int n = 0;
        // Byte 4 of a written report holds the command. The host keeps all reports since the start
        // of the test, so the number covers earlier runs as well.
        for (const Report& r : host->written()) n += r[4] == cmd::kLearnCaller ? 1 : 0;
        return n;
    }

    std::vector<LearnedCaller> callers;
    QStringList lines;
};

// The last character of a press is the key and the rest is the caller: 0A3F71 is key 1 of 0A3F7.
// With a key count of 2, keys 1 and 2 are registered whichever was pressed, as 0C0002 shows.
TEST_F(ContinuousLearnTest, ThreeCallersOnePressedTwiceWithATimeoutBetweenThenStopped) {
    openFile(QStringLiteral("f"));
    const qint64 before = clock.nowMs();
    // Wait 3 gets no press: the host answers 000000 and the wait starts again.
    const ContinuousLearnResult r =
        run(QStringLiteral("2"), QString(),
            {{1, {"0A3F71"}}, {2, {"0B0001"}}, {4, {"0A3F71"}}, {5, {"0C0002"}}}, 6);

    EXPECT_EQ(r.end, ContinuousLearnEnd::Stopped);
    EXPECT_EQ(r.callers, 3);
    EXPECT_TRUE(r.message.isEmpty());
    // The sixth question stops the run before its wait, so five requests were sent, the one that
    // timed out included.
    EXPECT_EQ(learnRequests(), 5);
    EXPECT_GE(clock.nowMs() - before, EmulatedHost::kDefaultLearnWaitMs);
    EXPECT_EQ(column(ColCode), (QStringList{"0A3F7", "0A3F7", "0B000", "0B000", "0C000", "0C000"}));
    EXPECT_EQ(column(ColKey), (QStringList{"1", "2", "1", "2", "1", "2"}));
    // Four reports but three callers: the repeated press is reported with its keys as skipped and
    // is not counted again.
    ASSERT_EQ(callers.size(), 4u);
    EXPECT_EQ(callers[2].code, QStringLiteral("0A3F7"));
    EXPECT_TRUE(callers[2].added.isEmpty());
    EXPECT_EQ(callers[2].skipped, (QStringList{"1", "2"}));
    EXPECT_EQ(callers[3].added, (QStringList{"1", "2"}));
    EXPECT_EQ(lines[2], QStringLiteral("呼叫器 0A3F7  键值 1 2：此呼叫器键值号已登记！"));
    EXPECT_EQ(lines[3], QStringLiteral("呼叫器 0C000  已登记键值 1 2"));
    // No box for any caller, nor for the timeout.
    EXPECT_TRUE(prompter.shown.empty());
}

// Names count up from the first one and keep their width, so A09 is followed by A10. A name is
// used up by a new caller, not by a press.
TEST_F(ContinuousLearnTest, NewCallersTakeTheNextNameOnTheirFirstKey) {
    openFile(QStringLiteral("f"));
    // The second press of 0A3F7 brings no new key and takes no name.
    const ContinuousLearnResult r = run(QStringLiteral("2"), QStringLiteral("A09"),
                                        {{1, {"0A3F71"}}, {2, {"0A3F71"}}, {3, {"0B0001"}}}, 4);
    EXPECT_EQ(r.end, ContinuousLearnEnd::Stopped);
    EXPECT_EQ(r.callers, 2);
    // Stored as 设置对应关系 stores a call row: right-aligned to four bytes, lower case.
    EXPECT_FALSE(ws->table.hasEditedRows());
    openFile(QStringLiteral("f"));  // what the store holds
    // Type and name stand on the first key of each caller; the row of the second key leaves both
    // empty.
    EXPECT_EQ(column(ColType), (QStringList{kCall, "", kCall, ""}));
    EXPECT_EQ(column(ColName), (QStringList{" a09", "", " a10", ""}));
    ASSERT_EQ(callers.size(), 3u);
    EXPECT_EQ(callers[0].name, QStringLiteral("A09"));
    EXPECT_TRUE(callers[1].name.isEmpty());
    EXPECT_EQ(callers[2].name, QStringLiteral("A10"));
    EXPECT_EQ(lines[2], QStringLiteral("呼叫器 0B000  已登记键值 1 2；名称 A10"));
    EXPECT_TRUE(prompter.shown.empty());
}

// A999 fills the four bytes a name may have, and the next would be A1000 with five. The first
// caller is still stored; the run ends when the following name is worked out.
TEST_F(ContinuousLearnTest, ANameBreakingTheDisplayRuleEndsTheRunBeforeTheNextWait) {
    openFile(QStringLiteral("f"));
    const ContinuousLearnResult r =
        run(QStringLiteral("1"), QStringLiteral("A999"), {{1, {"0A3F71", "0B0013"}}}, 0);
    EXPECT_EQ(r.end, ContinuousLearnEnd::BadName);
    EXPECT_EQ(r.callers, 1);
    EXPECT_TRUE(r.message.contains(QStringLiteral("A1000")));
    // Both presses were queued before the first wait, so a second request would have learned 0B001
    // too.
    EXPECT_EQ(learnRequests(), 1);
    EXPECT_EQ(host->pendingKeyPresses().size(), 1);  // 0B001 is not learned
    EXPECT_EQ(column(ColName), QStringList{QStringLiteral("a999")});
}

// Key count and first name are checked before the first wait. 呼叫1 is too long because each Chinese
// character takes two bytes in GBK: 2 + 2 + 1 = 5.
TEST_F(ContinuousLearnTest, RefusedSettingsSendNothing) {
    struct Case {
        const char* keys;
        const char* names;
        ContinuousLearnEnd end;
    };
    const Case cases[] = {
        {"12", "", ContinuousLearnEnd::BadKeyCount},
        {"0", "", ContinuousLearnEnd::BadKeyCount},
        {"x", "", ContinuousLearnEnd::BadKeyCount},
        {"3", "AB", ContinuousLearnEnd::BadName},     // no number to count up
        {"3", "呼叫1", ContinuousLearnEnd::BadName},  // five GBK bytes
        {"3", "ABCD1", ContinuousLearnEnd::BadName},
    };
    openFile(QStringLiteral("f"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " / " + c.names);
        // A press is scripted for the first wait, so a run that started in spite of the bad
        // setting would show up as a request or a row.
        const ContinuousLearnResult r =
            run(QString::fromUtf8(c.keys), QString::fromUtf8(c.names), {{1, {"0A3F71"}}}, 0);
        EXPECT_EQ(r.end, c.end);
        EXPECT_FALSE(r.message.isEmpty());
        EXPECT_EQ(learnRequests(), 0);
        EXPECT_EQ(ws->table.rows(), 0);
        EXPECT_TRUE(prompter.shown.empty());
    }
}

// A host that does not answer at all is treated like a wait without a press: the run goes on and
// shows nothing.
TEST_F(ContinuousLearnTest, NoReplyWithinTheReadTimeoutOnlyRestartsTheWait) {
    openFile(QStringLiteral("f"));
    ASSERT_TRUE(host->armFault(QStringLiteral("silent")));
    ContinuousLearnOptions o;
    o.keyCountText = QStringLiteral("1");
    o.maxCallers = 1;
    int waits = 0;
    o.stopRequested = [&] {
        // The first two waits run into the read timeout. Before the third the host is made to
        // answer again and gets a press.
        if (++waits == 3) {
            host->clearFaults();
            host->queueKeyPress(QStringLiteral("0A3F7C"));
        }
        return false;
    };
    const qint64 before = clock.nowMs();
    const ContinuousLearnResult r = LearnCallersContinuously(*ws, o);
    EXPECT_EQ(r.end, ContinuousLearnEnd::CountReached);
    EXPECT_EQ(r.callers, 1);
    // This counts the questions of the stop callback, not the requests: three came before a wait,
    // and the fourth came just before the run ended on its count.
    EXPECT_EQ(waits, 4);  // the count is checked before a fourth wait
    EXPECT_GE(clock.nowMs() - before, 2 * HostLink::kReadTimeoutMs);
    // With a key count of 1 the pressed key itself is registered, here C, and not key 1.
    EXPECT_EQ(column(ColKey), QStringList{QStringLiteral("C")});
    EXPECT_TRUE(prompter.shown.empty());
}

// Unlike a silent host, a lost connection ends the run. The reason is returned in the message, and
// the caller decides how to show it.
TEST_F(ContinuousLearnTest, AnUnpluggedHostEndsTheRunWithoutABox) {
    openFile(QStringLiteral("f"));
    ASSERT_TRUE(host->armFault(QStringLiteral("unplug")));
    const ContinuousLearnResult r = run(QStringLiteral("1"), QString(), {}, 0);
    EXPECT_EQ(r.end, ContinuousLearnEnd::NotConnected);
    EXPECT_EQ(r.message, QStringLiteral("设备未连接，请连接设备！"));
    EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
