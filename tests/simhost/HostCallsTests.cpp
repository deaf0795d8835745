/*
 * Checks how a caller's key press becomes a call on the simulated host, or the answer to a waiting
 * learn request. Small helpers build relation rows and encode them behind a parameter block into
 * one table image. HostCalls keeps the list of calls between steps, while the image and the time
 * in milliseconds are passed in with each press, shown and expire, so time limits are tested
 * without waiting. The keypad tests put the same image into an EmulatedHost, because
 * pressCallerKey gets its table from the host.
 */
#include "common/Clock.h"
#include "common/KeyTypes.h"
#include "link/Frame.h"
#include "protocol/ParameterBlock.h"
#include "protocol/TableRecord.h"
#include "simhost/CallerKeypad.h"
#include "simhost/EmulatedHost.h"
#include "simhost/HostCalls.h"

#include <gtest/gtest.h>

namespace zarvo::test {
namespace {

RelationRow call(const QString& code, const QString& key, const QString& text,
                 const QString& display, const QString& mp3) {
    RelationRow r;
    r.code = code;
    r.key = key;
    r.type = kTypeCall;
    r.name = text;
    r.display = display;
    r.folder = QStringLiteral("VAVOR_01");
    r.mp3Name = mp3;
    return r;
}

RelationRow cancelOwn(const QString& code, const QString& key) {
    RelationRow r;
    r.code = code;
    r.key = key;
    r.type = kTypeCancelOwn;
    return r;
}

// The text goes into slot 1 and slot 0 keeps its default, so the cancel test passes only if a
// later slot is honoured too.
RelationRow cancelOthers(const QString& code, const QString& key, const QString& text) {
    RelationRow r;
    r.code = code;
    r.key = key;
    r.type = kTypeCancelOthers;
    r.cancels[1] = text;
    return r;
}

// The image a download leaves in the host: TIME 60 s, NUM 2, PAUSE 5 s.
QByteArray image(int time = 60) {
    SystemParameters p;
    p.time = time;
    p.num = 2;
    p.pause = 5;
    QByteArray out = ParameterBlock::encode(p);
    // Caller 0A3F7 has two records, so the same code calls with key 1 and cancels with key 2.
    // 0D000 cancels by text: B022 is the call of 0B000.
    for (const RelationRow& r :
         {call("0A3F7", "1", "A011", kDisplayBlinking, "001.mp3"), cancelOwn("0A3F7", "2"),
          call("0B000", "1", "B022", kDisplaySteady, "002.mp3"),
          call("0C000", "1", "C033", kDisplaySteady, "003.mp3"),
          cancelOthers("0D000", "1", "B022")}) {
        const TableRecord::Encoded e = TableRecord::encode(r);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. After a failure the loop goes on.
        EXPECT_EQ(e.kind, TableRecord::Kind::Record) << e.error.toStdString();
        out += e.bytes;
    }
    return out;
}

// Keeps the order of the list, which the comparisons below rely on.
QStringList texts(const HostCalls& calls) {
    QStringList out;
    for (const HostCall& c : calls.calls()) out << c.text;
    return out;
}

TEST(HostCalls, ACallKeyShowsItsRecordsTextAndNamesItsVoice) {
    HostCalls calls;
    // The code is given in lower case and the record holds it in upper case, so this also checks
    // that case does not matter.
    const HostCalls::Press p =
        calls.press(image(), QStringLiteral("0a3f7"), QStringLiteral("1"), 0);
    EXPECT_EQ(p.outcome, HostCalls::Outcome::Call);
    EXPECT_EQ(p.text, QStringLiteral("A011"));
    EXPECT_EQ(p.voiceFile, QStringLiteral("VAVOR_01/001.mp3"));
    const auto shown = calls.shown(image(), 0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, QStringLiteral("A011"));
    EXPECT_TRUE(shown->blinking);
    // Pressed again: still one call.
    calls.press(image(), QStringLiteral("0A3F7"), QStringLiteral("1"), 100);
    EXPECT_EQ(calls.calls().size(), 1);
}

TEST(HostCalls, CancelKeysRemoveTheirCallsAndAnUnknownCodeChangesNothing) {
    HostCalls calls;
    const QByteArray img = image();
    for (const char* code : {"0A3F7", "0B000", "0C000"})
        calls.press(img, QString::fromLatin1(code), QStringLiteral("1"), 0);
    ASSERT_EQ(texts(calls), (QStringList{"A011", "B022", "C033"}));

    EXPECT_EQ(calls.press(img, QStringLiteral("0E000"), QStringLiteral("1"), 1).outcome,
              HostCalls::Outcome::Unregistered);
    // A known caller is not enough: 0A3F7 has records for keys 1 and 2 only, so key 3 counts as
    // unregistered.
    EXPECT_EQ(calls.press(img, QStringLiteral("0A3F7"), QStringLiteral("3"), 1).outcome,
              HostCalls::Outcome::Unregistered);
    EXPECT_EQ(calls.calls().size(), 3);

    HostCalls::Press p = calls.press(img, QStringLiteral("0D000"), QStringLiteral("1"), 2);
    EXPECT_EQ(p.outcome, HostCalls::Outcome::CancelOthers);
    EXPECT_EQ(p.removed, 1);
    EXPECT_EQ(texts(calls), (QStringList{"A011", "C033"}));

    // Key 2 removes the call that key 1 of the same caller made; C033, from another caller, stays.
    p = calls.press(img, QStringLiteral("0A3F7"), QStringLiteral("2"), 3);
    EXPECT_EQ(p.outcome, HostCalls::Outcome::CancelOwn);
    EXPECT_EQ(p.removed, 1);
    EXPECT_EQ(texts(calls), QStringList{"C033"});
}

TEST(HostCalls, TheFirstNumCallsTakeTurnsForPauseSecondsAndExpireAfterTime) {
    HostCalls calls;
    const QByteArray img = image(60);
    for (const char* code : {"0A3F7", "0B000", "0C000"})
        calls.press(img, QString::fromLatin1(code), QStringLiteral("1"), 0);
    // NUM 2, PAUSE 5 s: A, B, A, B ... and C waits.
    const struct {
        // Milliseconds on both sides of each change: 4999 / 5000 is 0, the first call; 5000 / 5000
        // is 1, the second; 10000 / 5000 is 2, which modulo NUM 2 is the first again.
        qint64 at;
        const char* text;
    } turns[] = {{0, "A011"}, {4999, "A011"}, {5000, "B022"}, {9999, "B022"}, {10000, "A011"}};
    for (const auto& t : turns)
        EXPECT_EQ(calls.shown(img, t.at)->text, QString::fromLatin1(t.text)) << t.at;

    // TIME 60 s is 60000 ms after the press at 0: a call still stands at 59999 and is gone at
    // exactly 60000.
    calls.expire(img, 59999);
    EXPECT_EQ(calls.calls().size(), 3);
    calls.expire(img, 60000);
    EXPECT_TRUE(calls.calls().isEmpty());
    EXPECT_FALSE(calls.shown(img, 60000));

    // TIME 0: calls stay.
    HostCalls keeps;
    const QByteArray never = image(0);
    keeps.press(never, QStringLiteral("0B000"), QStringLiteral("1"), 0);
    keeps.expire(never, 10'000'000);
    EXPECT_EQ(keeps.calls().size(), 1);
}

}  // namespace
}  // namespace zarvo::test

namespace zarvo::test {
namespace {

TEST(CallerKeypad, APressIsLearnedWhileALearnWaitsAndIsACallOtherwise) {
    VirtualClock clock;
    EmulatedHost host(clock);
    host.setTableImage(image());
    HostCalls calls;

    // No learn waiting: a call, and nothing is kept for a later learn.
    KeypadPress k = pressCallerKey(host, calls, QStringLiteral("0A3F71"), QString(), 0);
    EXPECT_EQ(k.result, KeypadPress::Result::Acted);
    EXPECT_EQ(k.press.outcome, HostCalls::Outcome::Call);
    EXPECT_EQ(k.press.text, QStringLiteral("A011"));
    EXPECT_TRUE(host.pendingKeyPresses().isEmpty());
    // The key field names the key: key 2 of the same caller cancels its call.
    k = pressCallerKey(host, calls, QStringLiteral("0A3F7"), QStringLiteral("2"), 1);
    EXPECT_EQ(k.press.outcome, HostCalls::Outcome::CancelOwn);
    EXPECT_TRUE(calls.calls().isEmpty());
    // Z is no hex digit, so the code is refused.
    EXPECT_EQ(pressCallerKey(host, calls, QStringLiteral("0A3FZ1"), QString(), 2).result,
              KeypadPress::Result::BadCode);

    // A learn request waits: the press is its answer.
    QString error;
    const auto device = host.open(EmulatedHost::hostInfo(), &error);
    ASSERT_TRUE(device) << error.toStdString();
    Report request{};
    request[1] = 0x55;
    request[2] = 0xAA;
    const QByteArray payload = makePayload(cmd::kLearnCaller);
    std::copy(payload.begin(), payload.end(), request.begin() + 3);
    ASSERT_EQ(device->write(request.data(), kReportSize, 30), kReportSize);
    // Fatal, because without a waiting learn the next press would be handled as a call and the
    // checks after it would mean nothing.
    ASSERT_TRUE(host.learnWaiting());
    // Caller 0E000 has no record in the table; a learn takes its press all the same.
    k = pressCallerKey(host, calls, QStringLiteral("0E0001"), QString(), 3);
    EXPECT_EQ(k.result, KeypadPress::Result::Learned);
    EXPECT_TRUE(calls.calls().isEmpty());
    Report reply{};
    // With a wait of 0 ms the reply must be ready as soon as the press is taken.
    ASSERT_EQ(device->read(reply.data(), kReportSize, 0), kReportSize);
    EXPECT_EQ(hexBytes(reply.data() + 6, 3), QStringLiteral("0E0001"));
    EXPECT_FALSE(host.learnWaiting());
}

// The panel's 按下新呼叫器: a caller code that the open table, the host's table and the presses
// waiting in the host do not hold, whatever the draws offer first.
TEST(CallerKeypad, AFreshCodeIsNoCallerTheTableTheHostOrAWaitingPressHolds) {
    VirtualClock clock;
    EmulatedHost host(clock);
    host.setTableImage(image());  // callers 0A3F7, 0B000, 0C000, 0D000
    // Queued with key C, while fresh codes end in key 1: drawing 0x12345 must still be skipped, so
    // callers are compared without their key.
    ASSERT_TRUE(host.queueKeyPress(QStringLiteral("12345C")));
    // One entry is a bare caller in lower case, the other carries a key digit; both must block
    // their five-digit caller.
    const QStringList table = {QStringLiteral("0e0e0"), QStringLiteral("0F0F01")};

    struct Case {
        const char* what;
        std::vector<quint32> draws;
        QString fresh;
    };
    const Case cases[] = {
        {"free at once", {0x54321}, QStringLiteral("543211")},
        {"the host's table, then free", {0x0B000, 0x0B001}, QStringLiteral("0B0011")},
        {"the open table in either case", {0x0E0E0, 0x0F0F0, 0x00042}, QStringLiteral("000421")},
        {"a waiting press", {0x12345, 0xABCDE}, QStringLiteral("ABCDE1")},
        {"no caller, an empty record", {0x00000, 0xFFFFF, 0x00001}, QStringLiteral("000011")},
    };
    for (const Case& c : cases) {
        std::size_t next = 0;
        // at() throws if more draws are taken than listed, and the check of next below catches
        // fewer. Together they prove that each taken code costs exactly one draw.
        const auto draw = [&] { return c.draws.at(next++); };
        EXPECT_EQ(freshFeatureCode(host, table, draw), c.fresh) << c.what;
        EXPECT_EQ(next, c.draws.size()) << c.what;
    }

    // The random draws of the panel: never a code that is taken, six digits, key 1.
    for (int i = 0; i < 200; ++i) {
        const QString code = freshFeatureCode(host, table);
        ASSERT_EQ(code.size(), 6);
        EXPECT_TRUE(code.endsWith(QLatin1Char('1')));
        for (const char* taken :
             {"0A3F7", "0B000", "0C000", "0D000", "12345", "0E0E0", "0F0F0", "00000", "FFFFF"})
            EXPECT_NE(code.left(5), QLatin1String(taken));
    }
}

}  // namespace
}  // namespace zarvo::test
