/*
 * Runs the host's frequency search against an emulated host on a virtual clock. StartSearch sends
 * the request and RunSearch then waits for the reply, so a test arms the host's delay or fault and
 * sets the cancel time around those two calls. The result texts live in the profile. Several tests
 * fill them with "old" first, so that a stored result, a cleared one (无) and an untouched one can
 * be told apart.
 */
#include "operations/FrequencySearch.h"
#include "operations/HostFixture.h"
#include "protocol/ProtocolTestUtil.h"

#include "common/SettingsKeys.h"

namespace zarvo::test {
namespace {

// The progress display, cancelled by the test at a virtual moment.
class FakeProgress : public SearchProgress {
public:
    explicit FakeProgress(Clock& clock) : m_clock(clock) {}
    void show() override { ++shows; }
    void setElapsed(qint64 ms) override { last = ms; }
    // Cancels from cancelAtMs on, which is a time on the clock and not an elapsed time. With -1 it
    // never cancels, so the search ends only by an answer, a failure or its time limit.
    bool cancelled() override { return cancelAtMs >= 0 && m_clock.nowMs() >= cancelAtMs; }
    void close() override { ++closes; }
    int shows = 0, closes = 0;
    qint64 last = -1;
    qint64 cancelAtMs = -1;

private:
    Clock& m_clock;
};

class FrequencySearchTest : public HostFixture {
protected:
    // Read back from the profile in a fixed order, which every expected list, nothing included,
    // has to follow.
    QStringList texts() {
        QStringList out;
        for (const QString& n : {keys::kPinlv, keys::kCdc1, keys::kCdc2, keys::kCtc1, keys::kCtc2})
            out << profile::searchText(settings, n);
        return out;
    }
    void storeOldResult() {
        for (const QString& n : {keys::kPinlv, keys::kCdc1, keys::kCdc2, keys::kCtc1, keys::kCtc2})
            ASSERT_TRUE(settings.writeText(keys::kZarvo, n, "old"));
    }
    // What a cancelled, unanswered or invalid search leaves in the profile. A failed write
    // differs: it leaves the old texts.
    const QStringList nothing{"无", "无", "无", "无", "无"};
};

TEST_F(FrequencySearchTest, StartSendsTheRequestForEitherCode) {
    EXPECT_TRUE(StartSearch(*ws, 0x5A));
    EXPECT_TRUE(StartSearch(*ws, 0x5B));
    const auto payloads = writtenPayloads();
    ASSERT_EQ(payloads.size(), 2u);
    // The last byte brings the sum of the payload to 0xFF: 01 + 5A + 00 = 5B and 5B + A4 = FF. The
    // third byte is the data length, 0 for this request.
    EXPECT_EQ(payloads[0], hex("015A00A4"));
    EXPECT_EQ(payloads[1], hex("015B00A3"));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(FrequencySearchTest, StartWithoutHost) {
    host->unplug();
    EXPECT_FALSE(StartSearch(*ws, 0x5A));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "设备未连接，请连接设备！");
    EXPECT_EQ(prompter.shown[0].title, "失败1");
}

TEST_F(FrequencySearchTest, HostAnswerIsDecodedAndStored) {
    storeOldResult();
    ASSERT_TRUE(StartSearch(*ws, 0x5A));
    FakeProgress progress(clock);
    const qint64 start = clock.nowMs();
    const auto result = RunSearch(*ws, progress);
    ASSERT_TRUE(result);
    EXPECT_EQ(texts(), QStringList({"409.7500", "D023N", "D023I", "67.0", "67.0"}));
    EXPECT_EQ(result->pinlv, "409.7500");
    EXPECT_EQ(progress.shows, 1);
    EXPECT_EQ(progress.closes, 1);
    // The host answers after its search delay; the loop notices within one poll.
    EXPECT_GE(clock.nowMs() - start, EmulatedHost::kDefaultSearchDelayMs - 100);
    EXPECT_LE(clock.nowMs() - start, EmulatedHost::kDefaultSearchDelayMs + 200);
    EXPECT_TRUE(log.lines.last().startsWith("读:0055AA025A07"));
    EXPECT_TRUE(prompter.shown.empty());
}

// A result the profile cannot hold is no result: the failure is reported, whichever way the
// search ends.
TEST_F(FrequencySearchTest, AProfileThatCannotBeWrittenIsReported) {
    struct Case {
        qint64 cancelAfterMs;  // -1: let the host answer
        QStringList texts;
    };
    const std::vector<Case> cases = {
        {-1, {MemorySettings::kFailureMessage}},
        {5000, {MemorySettings::kFailureMessage}},
    };
    for (const Case& c : cases) {
        prompter.shown.clear();
        // Writes have to work again here, or storeOldResult would fail in the second round.
        settings.failWrites = false;
        storeOldResult();
        settings.failWrites = true;
        ASSERT_TRUE(StartSearch(*ws, 0x5A));
        FakeProgress progress(clock);
        // Relative to the current time, because the clock runs on from one round to the next.
        if (c.cancelAfterMs >= 0) progress.cancelAtMs = clock.nowMs() + c.cancelAfterMs;
        EXPECT_FALSE(RunSearch(*ws, progress)) << c.cancelAfterMs;
        EXPECT_EQ(prompter.texts(), c.texts) << c.cancelAfterMs;
        EXPECT_EQ(prompter.shown.back().icon, MsgIcon::Error);
        EXPECT_EQ(texts(), QStringList(5, "old"));
        clock.advance(70000);  // past any reply still on its way
        host->clearWritten();
    }
}

TEST_F(FrequencySearchTest, CancelAfterFiveSeconds) {
    storeOldResult();
    // Later than the cancel at 5000 ms, so no answer can end the search first.
    host->setSearchDelayMs(20000);
    ASSERT_TRUE(StartSearch(*ws, 0x5A));
    FakeProgress progress(clock);
    progress.cancelAtMs = clock.nowMs() + 5000;
    EXPECT_FALSE(RunSearch(*ws, progress));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(texts(), nothing);
    EXPECT_EQ(progress.closes, 1);
    // An absolute time: it holds only while the test starts with the clock near 0 and the cancel
    // is noticed within 200 ms.
    EXPECT_LT(clock.nowMs(), 5200);
}

TEST_F(FrequencySearchTest, NoAnswerWithinSixtySeconds) {
    storeOldResult();
    host->armSilent();
    ASSERT_TRUE(StartSearch(*ws, 0x5A));
    FakeProgress progress(clock);
    const qint64 start = clock.nowMs();
    EXPECT_FALSE(RunSearch(*ws, progress));
    EXPECT_GT(clock.nowMs() - start, 60000);
    // The display is not given a time beyond the limit, although the wait itself runs just past
    // 60000 ms.
    EXPECT_LE(progress.last, 60000);
    EXPECT_GE(progress.last, 59900);
    EXPECT_EQ(prompter.texts(), QStringList({"接收数据有误！"}));
    EXPECT_EQ(texts(), nothing);
}

TEST_F(FrequencySearchTest, ReportOfAnotherLengthDoesNotEndTheSearch) {
    host->armSilent();
    ASSERT_TRUE(StartSearch(*ws, 0x5A));
    // Eight data bytes: valid, but not the seven of an answer.
    host->queueRawReply(makeReplyReport(0x5A, hex("D2040013004D3A00")), 1000);
    FakeProgress progress(clock);
    const qint64 start = clock.nowMs();
    const auto result = RunSearch(*ws, progress);
    EXPECT_GT(clock.nowMs() - start, 60000);
    // Still the last report when the time is over, so it is decoded like an answer.
    ASSERT_TRUE(result);
    // The frequency comes from D2 04, low byte first: 0x04D2 = 1234. The point goes before the
    // last four digits, which leaves nothing in front of it.
    EXPECT_EQ(texts(), QStringList({".1234", "D023N", "D023I", "67.0", "67.0"}));
}

TEST_F(FrequencySearchTest, AnswerAfterAnotherReportStillEndsTheSearch) {
    host->setSearchDelayMs(3000);
    ASSERT_TRUE(StartSearch(*ws, 0x5B));
    // Arrives at 500 ms, ahead of the answer at 3000 ms. Its three data bytes must not be taken
    // for an answer.
    host->queueRawReply(makeReplyReport(0xC4, hex("A1B2C1")), 500);
    FakeProgress progress(clock);
    const auto result = RunSearch(*ws, progress);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->cdc1, "D023N");
    EXPECT_LT(clock.nowMs(), 4000);
}

TEST_F(FrequencySearchTest, InvalidAnswerIsReported) {
    host->armBadChecksum();
    ASSERT_TRUE(StartSearch(*ws, 0x5A));
    FakeProgress progress(clock);
    EXPECT_FALSE(RunSearch(*ws, progress));
    EXPECT_LT(clock.nowMs(), 60000);  // the length byte 7 ended the wait
    EXPECT_EQ(prompter.texts(), QStringList({"接收数据有误！"}));
    EXPECT_EQ(texts(), nothing);
}

TEST_F(FrequencySearchTest, ChannelOutsideTheListsAndZeroPeriod) {
    host->setChannel(RadioChannel{123, 0, 0});
    ASSERT_TRUE(StartSearch(*ws, 0x5A));
    FakeProgress progress(clock);
    ASSERT_TRUE(RunSearch(*ws, progress));
    // 123 has fewer than four digits and gives .123, without a padding zero. Codes outside the
    // lists and zero periods still count as a result, so the search succeeds.
    EXPECT_EQ(texts(), QStringList({".123", "不符合CDC", "不符合CDC", "无", "无"}));
}

}  // namespace
}  // namespace zarvo::test
