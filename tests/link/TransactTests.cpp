/*
 * Checks Transact, which sends one payload to the host and, when asked to, waits for the matching
 * reply. The tests that run a transaction connect first, queue replies or leave the host silent,
 * and then judge the return value, the message box, the progress values, the log lines and the
 * bytes written. The fixture supplies the link and its scripted surroundings. Two parameterized
 * suites cover spoiled replies and the limits of the payload size.
 */
#include "link/LinkFixture.h"
#include "link/Transact.h"

#include <algorithm>

namespace zarvo::test {
namespace {

// Notes the progress bar's value at the moment each box is shown.
class ProgressWatchingPrompter : public Prompter {
public:
    explicit ProgressWatchingPrompter(FakeTransactView& view) : m_view(view) {}
    MsgResult show(const QString& text, const QString& title, MsgIcon icon,
                   MsgButtons buttons) override {
        // Read before the inner prompter is called, so it is the progress that stands while the
        // box is up; -1 means that none was set yet.
        progressWhileShown.push_back(m_view.progress.empty() ? -1 : m_view.progress.back());
        return inner.show(text, title, icon, buttons);
    }
    ScriptedPrompter inner;
    std::vector<int> progressWhileShown;

private:
    FakeTransactView& m_view;
};

class TransactTest : public LinkFixture {
protected:
    // watchedLink is built with watching, so watching has to be declared first.
    ProgressWatchingPrompter watching{view};
    HostLink watchedLink{hid, log, clock, watching};
};

TEST_F(TransactTest, SendOnlyWritesOneLineAndZeroesProgress) {
    ASSERT_EQ(watchedLink.FindHost(), 1);
    log.lines.clear();
    EXPECT_EQ(Transact(watchedLink, view, makePayload(cmd::kReadVersion), false), 1);
    EXPECT_EQ(log.lines.size(), 1);
    EXPECT_EQ(view.progress, std::vector<int>{0});
    EXPECT_TRUE(watching.inner.shown.empty());
}

TEST_F(TransactTest, VersionRequestGoesOutAsTheDocumentedReport) {
    connect();
    queueReply(cmd::kReadVersion, QByteArray("V1.0"));
    const QByteArray payload = bytes({0x01, 0xC5, 0x00, 0x39});
    ASSERT_EQ(Transact(link, view, payload, true), 1);
    ASSERT_EQ(hid.written().size(), 1u);
    Report expected{};
    expected[1] = 0x55;
    expected[2] = 0xAA;
    expected[3] = 0x01;
    expected[4] = 0xC5;
    expected[6] = 0x39;
    EXPECT_EQ(hid.written()[0], expected);
    EXPECT_EQ(link.RequestReport, expected);
    // After the two-character prefix come two hex digits for each of the 65 bytes: 14 for the
    // first seven bytes and 116 zeros for the other 58, 130 in all.
    const QString writeLine = QStringLiteral("写:0055AA01C50039") + QString(116, '0');
    EXPECT_EQ(log.lines[0], writeLine);
    EXPECT_EQ(log.lines[0].size(), 2 + 130);
}

TEST_F(TransactTest, MatchingReplyShowsSuccessWithProgressAt99) {
    ASSERT_EQ(watchedLink.FindHost(), 1);
    queueReply(cmd::kReadVersion, QByteArray("V1.0"));
    EXPECT_EQ(Transact(watchedLink, view, makePayload(cmd::kReadVersion), true), 1);
    ASSERT_EQ(watching.inner.shown.size(), 1u);
    const Shown& box = watching.inner.shown[0];
    EXPECT_EQ(box.text, QStringLiteral("数据发送成功！"));
    EXPECT_EQ(box.title, QStringLiteral("发送成功"));
    EXPECT_EQ(box.icon, MsgIcon::Exclamation);
    EXPECT_EQ(watching.progressWhileShown, std::vector<int>{99});
    EXPECT_EQ(view.progress, (std::vector<int>{99, 0}));
    EXPECT_EQ(log.selectLastCount, 1);
    // The reply stays for the caller: L at byte 5, data from byte 6.
    EXPECT_EQ(watchedLink.ReplyReport[5], 4);
    EXPECT_EQ(reportBytes(watchedLink.ReplyReport, 6, 4), QByteArray("V1.0"));
}

// The first reply is intact but answers C5, not the C7 asked for. It is read and logged without a
// box, and the wait goes on to the next report.
TEST_F(TransactTest, ReplyOfAnotherCommandIsSkipped) {
    connect();
    queueReply(cmd::kReadVersion, QByteArray("V1.0"));
    queueReply(cmd::kReadSerial, bytes({0x12, 0x3A, 0xBF}));
    EXPECT_EQ(Transact(link, view, makePayload(cmd::kReadSerial), true), 1);
    QStringList reads = log.lines.filter(QStringLiteral("读:"));
    ASSERT_EQ(reads.size(), 2);
    EXPECT_TRUE(reads[0].startsWith(QStringLiteral("读:0055AA02C5")));
    EXPECT_TRUE(reads[1].startsWith(QStringLiteral("读:0055AA02C703123ABF")));
    EXPECT_EQ(log.selectLastCount, 2);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("数据发送成功！")});
}

TEST_F(TransactTest, SilentHostGivesReadFailure) {
    connect();
    const qint64 start = clock.nowMs();
    EXPECT_EQ(Transact(link, view, makePayload(cmd::kReadVersion), true), 0);
    EXPECT_EQ(clock.nowMs() - start, 5000);
    EXPECT_EQ(log.lines.last(), QStringLiteral("从设备读取数据超时，无法读取"));
    EXPECT_TRUE(log.lines.filter(QStringLiteral("读:")).isEmpty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("读取数据失败，请重新发送！"));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("失败2"));
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(view.progress.empty());
    // Silence drops the connection, unlike a bad reply, which leaves it up.
    EXPECT_EQ(link.HostConnected(), 0);
}

// The report from byte 0 on; the rest of the 65 bytes are zero.
Report reportOf(const char* hex) {
    const QByteArray head = QByteArray::fromHex(hex);
    Report r{};
    std::copy(head.begin(), head.end(), r.begin());
    return r;
}

// A reply to the version request, 00 55 AA 02 C5 04 "V1.0" 4F when intact, spoiled.
struct BadReplyCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the table.
    const char* name;
    const char* report;
};

class BadReplyTest : public LinkFixture, public ::testing::WithParamInterface<BadReplyCase> {};

TEST_P(BadReplyTest, ShowsSendFailureAndEmptiesVoiceSlots) {
    connect();
    hid.queueReply(reportOf(GetParam().report));
    EXPECT_EQ(Transact(link, view, makePayload(cmd::kReadVersion), true), 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("发送数据失败，请重新发送！"));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("发送失败3"));
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(view.progress, std::vector<int>{0});
    EXPECT_EQ(view.slotClears, 1);
    EXPECT_EQ(log.selectLastCount, 1);
    // The bad report was read and logged; the link stays up.
    EXPECT_EQ(log.lines.filter(QStringLiteral("读:")).size(), 1);
    EXPECT_EQ(link.HostConnected(), 1);
}

// Ties the table below to the format that makeReplyReport builds. The bytes from 02 to 30 add up
// to 0x1B0, and the checksum 4F is the complement of B0. The spoiled reports are variants of this
// one; were it wrong itself, they could fail for a reason other than the one they name.
TEST(BadReplyTable, IntactReplyIsTheHostsVersionReply) {
    EXPECT_EQ(reportOf("0055AA02C50456312E304F"),
              makeReplyReport(cmd::kReadVersion, QByteArray("V1.0")));
}

// Data starts at byte 6 and the checksum follows it, at 6 + L. A length of 58 puts it at byte 64,
// the last one; 59 (3B) would need byte 65, which the report does not have.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadReplyTest,
    ::testing::Values(BadReplyCase{"ChecksumOffByOne", "0055AA02C50456312E3050"},
                      BadReplyCase{"ReportIdOne", "0155AA02C50456312E304F"},
                      // The checksum fits the wrong direction byte.
                      BadReplyCase{"DirectionOne", "0055AA01C50456312E3050"},
                      BadReplyCase{"LengthFiftyNine", "0055AA02C53B56312E304F"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransactTest, InvalidReplyEndsEvenAfterSkippedOnes) {
    connect();
    queueReply(cmd::kReadVersion, QByteArray("V1.0"));
    Report spoiled = makeReplyReport(cmd::kReadSerial, bytes({0x12, 0x3A, 0xBF}));
    // With three data bytes the checksum stands at 6 + 3 = 9. Adding one always gives a different
    // value, as 0xFF wraps to 0.
    spoiled[9] = static_cast<quint8>(spoiled[9] + 1);  // the checksum
    hid.queueReply(spoiled);
    EXPECT_EQ(Transact(link, view, makePayload(cmd::kReadSerial), true), 0);
    EXPECT_EQ(log.lines.filter(QStringLiteral("读:")).size(), 2);
    EXPECT_EQ(prompter.shown.back().title, QStringLiteral("发送失败3"));
}

struct PayloadSizeCase {
    int size;
    bool sent;
};

class PayloadSizeTest : public LinkFixture,
                        public ::testing::WithParamInterface<PayloadSizeCase> {};

TEST_P(PayloadSizeTest, OnlyFourToSixtyTwoBytesAreSent) {
    connect();
    const int n = GetParam().size;
    QByteArray payload(n, '\x5A');
    // A shorter payload has no room for these three bytes. The third is the data length, n - 4: 0
    // for size 4 and 58 for size 62, while max keeps size 3 from giving -1. The last byte of a
    // longer payload stays 0x5A, not a computed checksum, and the payload is still expected to go
    // out.
    if (n >= 3) {
        payload[0] = 0x01;
        payload[1] = static_cast<char>(0xC6);
        payload[2] = static_cast<char>(std::max(n - 4, 0));
    }
    EXPECT_EQ(Transact(link, view, payload, false), GetParam().sent ? 1 : 0);
    EXPECT_EQ(hid.written().size(), GetParam().sent ? 1u : 0u);
    EXPECT_TRUE(prompter.shown.empty());
    if (GetParam().sent) {
        EXPECT_EQ(reportBytes(hid.written()[0], 3, n), payload);
        EXPECT_EQ(hid.written()[0][1], 0x55);
    } else {
        EXPECT_TRUE(log.lines.isEmpty());
        EXPECT_TRUE(view.progress.empty());
    }
}

// Each limit is tried from both sides. Placed from byte 3 on, 62 bytes fill the 65-byte report
// exactly, and 63 would not fit.
INSTANTIATE_TEST_SUITE_P(Limits, PayloadSizeTest,
                         ::testing::Values(PayloadSizeCase{0, false}, PayloadSizeCase{3, false},
                                           PayloadSizeCase{4, true}, PayloadSizeCase{62, true},
                                           PayloadSizeCase{63, false}));

TEST_F(TransactTest, EachTransactionStartsFromAZeroedRequest) {
    connect();
    // Leftovers of an earlier request would show as 0xEE. The four-byte payload fills bytes 3 to
    // 6, so from byte 7 on the written report must be zero.
    link.RequestReport.fill(0xEE);
    ASSERT_EQ(Transact(link, view, makePayload(cmd::kReadSerial), false), 1);
    EXPECT_TRUE(std::all_of(hid.written()[0].begin() + 7, hid.written()[0].end(),
                            [](quint8 b) { return b == 0; }));
}

}  // namespace
}  // namespace zarvo::test
