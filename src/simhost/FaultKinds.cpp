/*
 * Translates fault specs such as "bad-checksum=2" into changes of a HostState, and armed faults
 * back into that spelling. One table drives it all: an entry joins a name and its value rule to a
 * function that arms it and, for some, a way to read it back. armFault() looks up the entry and
 * runs its function on a copy of the state, while armedFaults() and faultKindsText() walk the
 * table in order. Entries that cannot be read back, such as "plug" or "extra-devices", change the
 * state but are not reported as armed.
 */
#include "simhost/FaultKinds.h"

#include "simhost/EmulatedHost.h"

#include <QCoreApplication>

#include <algorithm>

namespace zarvo {

namespace {

// Applied to both the input and the output length; disarmAll() puts kReportSize back.
constexpr int kOversizeReportLength = 129;

using Value = FaultKind::Value;

QString spellingOf(const QString& name, Value value) {
    switch (value) {
        case Value::None:
            return name;
        case Value::Optional:
            return name + QStringLiteral("[=N]");
        case Value::Required:
            return name + QStringLiteral("=N");
    }
    // Reached only when no case matched. Leaving out a default label lets the compiler warn when
    // an enumerator is added without a case.
    return name;
}

// Builds one table row. The arm and armed parameters are plain function pointers, so the lambdas
// passed in cannot capture; they get what they need from the state and the row. A row that uses
// armReply must also pass reply, which armReply dereferences. The effect stays untranslated here.
FaultKind kind(const char* name, Value value, const char* example, const char* effect,
               bool (*arm)(HostState&, const FaultKind&, int, QString*),
               QStringList (*armed)(const HostState&, const FaultKind&) = nullptr,
               std::optional<ReplyFault> reply = std::nullopt) {
    const QString n = QString::fromLatin1(name);
    return FaultKind{n,     value, spellingOf(n, value), QString::fromLatin1(example), effect, arm,
                     armed, reply};
}

// A fault that is on or off.
QStringList armedIf(bool on, const FaultKind& k) {
    return on ? QStringList{k.name} : QStringList{};
}

// A fault that counts down.
QStringList armedCount(int count, const FaultKind& k) {
    // A count of 4 for unplug-after gives "unplug-after=4", which armFault() accepts again; a
    // count of 0 gives an empty list, since nothing is armed.
    return count > 0 ? QStringList{QStringLiteral("%1=%2").arg(k.name).arg(count)} : QStringList{};
}

bool armReply(HostState& s, const FaultKind& k, int value, QString* error) {
    // armFault() refuses negative numbers but lets 0 through, because 0 disarms the counted
    // faults. A reply position starts at 1, so "bad-checksum=0" is refused here.
    if (value < 1) {
        if (error) *error = QStringLiteral("%1 needs N >= 1").arg(k.name);
        return false;
    }
    s.replyFaults.push_back({*k.reply, std::max(value, 1)});
    return true;
}

}  // namespace

// Translated at each call, so the text follows the translator installed at that moment. The
// context has to match the one in the QT_TRANSLATE_NOOP marks of the table, or the lookup finds
// nothing.
QString FaultKind::effectText() const {
    return QCoreApplication::translate("zarvo::FaultKinds", effect);
}

// Shared by the "none" fault and EmulatedHost::clearFaults(). The plugged flag, the extra devices,
// the host's position and the delays are left alone, so a new fault field in HostState needs its
// reset added here.
void disarmAll(HostState& s) {
    s.silent = false;
    s.replyFaults.clear();
    s.otherFirst = 0;
    s.unplugAfter = 0;
    s.slowWrite = false;
    s.wrongAck = false;
    s.openRefused = false;
    s.inputLength = kReportSize;
    s.outputLength = kReportSize;
}

// Built once, on the first call, so references to its rows stay valid until the program ends. The
// row order is visible to users: it is the order of the help text and of armedFaults(). In the
// on/off rows, an assignment such as "return s.silent = true" both sets the flag and reports
// success.
const std::vector<FaultKind>& faultKinds() {
    static const std::vector<FaultKind> kinds = {
        kind("none", Value::None, "none",
             QT_TRANSLATE_NOOP("zarvo::FaultKinds", "解除所有故障；主机可再次打开，报告为 65 字节"),
             [](HostState& s, const FaultKind&, int, QString*) {
                 disarmAll(s);
                 return true;
             }),
        kind(
            "silent", Value::None, "silent",
            QT_TRANSLATE_NOOP("zarvo::FaultKinds", "主机不作任何应答（请求仍会改变其状态）"),
            [](HostState& s, const FaultKind&, int, QString*) { return s.silent = true; },
            [](const HostState& s, const FaultKind& k) { return armedIf(s.silent, k); }),
        kind("bad-checksum", Value::Optional, "bad-checksum=2",
             QT_TRANSLATE_NOOP("zarvo::FaultKinds", "从现在起第 N 个应答的校验和差 1"), armReply,
             nullptr, ReplyFault::BadChecksum),
        kind("wrong-report-id", Value::Optional, "wrong-report-id",
             QT_TRANSLATE_NOOP("zarvo::FaultKinds", "从现在起第 N 个应答以报告 ID 0x01 开头"),
             armReply, nullptr, ReplyFault::WrongReportId),
        kind("wrong-direction", Value::Optional, "wrong-direction",
             QT_TRANSLATE_NOOP("zarvo::FaultKinds", "从现在起第 N 个应答标为由电脑发往主机"),
             armReply, nullptr, ReplyFault::WrongDirection),
        kind("bad-length", Value::Optional, "bad-length",
             QT_TRANSLATE_NOOP("zarvo::FaultKinds", "从现在起第 N 个应答的长度字节过大"), armReply,
             nullptr, ReplyFault::LengthTooLarge),
        kind(
            "other-first", Value::Optional, "other-first=3",
            QT_TRANSLATE_NOOP("zarvo::FaultKinds",
                              "接下来 N 个应答之前，各先送出一个其他命令的应答"),
            [](HostState& s, const FaultKind&, int n, QString*) {
                // The new count replaces the old one, and 0 disarms the fault. Without "=N" the
                // parser hands over 1.
                s.otherFirst = std::max(n, 0);
                return true;
            },
            [](const HostState& s, const FaultKind& k) { return armedCount(s.otherFirst, k); }),
        kind(
            "unplug-after", Value::Required, "unplug-after=4",
            QT_TRANSLATE_NOOP("zarvo::FaultKinds", "主机再收到 N 个报告后立即消失"),
            [](HostState& s, const FaultKind&, int n, QString*) {
                s.unplugAfter = std::max(n, 0);
                return true;
            },
            [](const HostState& s, const FaultKind& k) { return armedCount(s.unplugAfter, k); }),
        kind(
            "slow-write", Value::None, "slow-write",
            QT_TRANSLATE_NOOP("zarvo::FaultKinds", "写入不能在时限内完成"),
            [](HostState& s, const FaultKind&, int, QString*) { return s.slowWrite = true; },
            [](const HostState& s, const FaultKind& k) { return armedIf(s.slowWrite, k); }),
        kind(
            "wrong-ack", Value::None, "wrong-ack",
            QT_TRANSLATE_NOOP("zarvo::FaultKinds", "下载或程序传送被拒绝（01），而非确认"),
            [](HostState& s, const FaultKind&, int, QString*) { return s.wrongAck = true; },
            [](const HostState& s, const FaultKind& k) { return armedIf(s.wrongAck, k); }),
        kind(
            "open-refused", Value::None, "open-refused",
            QT_TRANSLATE_NOOP("zarvo::FaultKinds",
                              "打开主机失败，提示 \"Permission denied\"（缺少 udev 规则）"),
            [](HostState& s, const FaultKind&, int, QString*) { return s.openRefused = true; },
            [](const HostState& s, const FaultKind& k) { return armedIf(s.openRefused, k); }),
        kind("oversize-reports", Value::None, "oversize-reports",
             QT_TRANSLATE_NOOP("zarvo::FaultKinds", "主机声明报告为 129 字节，而非 65 字节"),
             [](HostState& s, const FaultKind&, int, QString*) {
                 // The row has no armed function, so this fault does not appear in armedFaults();
                 // only the two lengths in the state show it.
                 s.inputLength = s.outputLength = kOversizeReportLength;
                 return true;
             }),
        kind("extra-devices", Value::Required, "extra-devices=2",
             QT_TRANSLATE_NOOP("zarvo::FaultKinds",
                               "主机之外另列出 N 个其他 HID 设备（键盘、鼠标等）"),
             [](HostState& s, const FaultKind&, int n, QString*) {
                 // The list is rebuilt, so N is the total and not an addition: "extra-devices=2"
                 // given twice still leaves two devices. It also drops a device added earlier by
                 // same-vendor-device, and 0 empties the list.
                 s.extras.clear();
                 for (int i = 0; i < n; ++i) s.extras.push_back(EmulatedHost::foreignDevice(i));
                 return true;
             }),
        kind("same-vendor-device", Value::None, "same-vendor-device",
             QT_TRANSLATE_NOOP("zarvo::FaultKinds", "列出一个与主机同厂商、产品 ID 不同的设备"),
             [](HostState& s, const FaultKind&, int, QString*) {
                 // Appends to the extras, so it can be combined with extra-devices when given
                 // after it. Given twice, it lists the device twice.
                 s.extras.push_back(EmulatedHost::otherProductOfVendor());
                 return true;
             }),
        kind("host-position", Value::Required, "host-position=1",
             QT_TRANSLATE_NOOP("zarvo::FaultKinds", "主机在其他设备中列于第 N 位"),
             [](HostState& s, const FaultKind&, int n, QString*) {
                 // Counted from 0 and stored unclamped: with two extras, 1 puts the host between
                 // them. EmulatedHost clamps it when listing, so the position may be set before
                 // the extras.
                 s.hostIndex = n;
                 return true;
             }),
        kind("unplug", Value::None, "unplug",
             QT_TRANSLATE_NOOP("zarvo::FaultKinds", "把主机从 USB 口拔出"),
             [](HostState& s, const FaultKind&, int, QString*) {
                 // Changes only the flag of the state passed in. Dropping replies and open devices
                 // happens when EmulatedHost::armFault() hands that state to the engine.
                 s.plugged = false;
                 return true;
             }),
        kind("plug", Value::None, "plug", QT_TRANSLATE_NOOP("zarvo::FaultKinds", "把主机插回"),
             [](HostState& s, const FaultKind&, int, QString*) { return s.plugged = true; }),
    };
    return kinds;
}

// Goes through the table twice, first to find the longest spelling and then to pad each one to
// that width, so that the effects line up in one column.
QString faultKindsText() {
    qsizetype width = 0;
    for (const FaultKind& k : faultKinds()) width = std::max(width, k.spelling.size());
    QStringList lines;
    for (const FaultKind& k : faultKinds())
        lines << QStringLiteral("  %1  %2").arg(k.spelling.leftJustified(width), k.effectText());
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The name is matched exactly, case included, after trimming, so " bad-checksum = 2 " is accepted.
// On failure the state is unchanged and *error, if given, holds the reason; on success *error is
// not written.
bool armFault(HostState& state, const QString& spec, QString* error) {
    const qsizetype eq = spec.indexOf(QLatin1Char('='));
    const QString name = (eq < 0 ? spec : spec.left(eq)).trimmed();
    const bool hasValue = eq >= 0;
    bool numberOk = true;
    // With no "=" the value is 1, which is what an optional N defaults to. An empty value, as in
    // "unplug-after=", or one too large for int clears numberOk and is refused below.
    const int value = hasValue ? spec.mid(eq + 1).trimmed().toInt(&numberOk) : 1;
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    // Tested before the name is looked up, so "nosuch=x" is reported as a bad number and not as an
    // unknown fault.
    if (!numberOk || value < 0) return fail(QStringLiteral("bad number in fault: %1").arg(spec));
    const auto& kinds = faultKinds();
    const auto k = std::find_if(kinds.begin(), kinds.end(),
                                [&](const FaultKind& f) { return f.name == name; });
    if (k == kinds.end()) return fail(QStringLiteral("unknown fault: %1").arg(name));
    if (k->value == Value::None && hasValue)
        return fail(QStringLiteral("fault %1 takes no value").arg(name));
    if (k->value == Value::Required && !hasValue)
        return fail(QStringLiteral("%1 needs =N").arg(name));
    // The arm function works on a copy, so one that returns false cannot leave the caller's state
    // half changed.
    HostState next = state;
    if (!k->arm(next, *k, value, error)) return false;
    state = std::move(next);
    return true;
}

QStringList armedFaults(const HostState& state) {
    QStringList out;
    bool repliesDone = false;
    for (const FaultKind& k : faultKinds()) {
        // Reply faults share one list in the state, so they cannot be read back row by row without
        // losing their order. With wrong-direction=1 armed before bad-checksum=2, both are printed
        // at the first reply row, wrong-direction first.
        if (k.reply) {
            // The reply faults together, where the first of them is listed, in the order they
            // were armed: two on one reply spoil it in that order.
            if (repliesDone) continue;
            repliesDone = true;
            for (const ArmedReplyFault& f : state.replyFaults) {
                // Finds the spelling by the fault's kind; rows without a reply never match. A new
                // ReplyFault value that can be armed needs a row in the table, because its name is
                // taken from there.
                const auto named =
                    std::find_if(faultKinds().begin(), faultKinds().end(),
                                 [&](const FaultKind& r) { return r.reply == f.kind; });
                out << QStringLiteral("%1=%2").arg(named->name).arg(f.remaining);
            }
        } else if (k.armed) {
            // A fault that is not armed returns an empty list, which adds nothing to the result.
            out << k.armed(state, k);
        }
    }
    return out;
}

}  // namespace zarvo
