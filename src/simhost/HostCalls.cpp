/*
 * Turns key presses into a list of calls by looking each press up in the table image, and picks
 * the call the display shows at a given moment. A press first expires old calls, then finds its
 * record and adds or removes calls by the record's type. Adding or removing calls restarts the
 * display's rotation, which is worked out from the time passed since then, with no timer.
 */
#include "simhost/HostCalls.h"

#include "common/KeyTypes.h"
#include "common/RelationRow.h"
#include "protocol/ParameterBlock.h"
#include "protocol/TableRecord.h"

#include <algorithm>

namespace zarvo {

namespace {

// The scan starts one record size in, past the parameters at the head of the image. The first
// match wins, and a trailing piece shorter than a record is ignored.
std::optional<RelationRow> findRecord(const QByteArray& image, const QString& code,
                                      const QString& key) {
    const auto* b = reinterpret_cast<const quint8*>(image.constData());
    for (qsizetype at = TableRecord::kSize; at + TableRecord::kSize <= image.size();
         at += TableRecord::kSize) {
        const RelationRow row = TableRecord::decode(b + at, QString());
        if (row.code.compare(code, Qt::CaseInsensitive) == 0 &&
            row.key.compare(key, Qt::CaseInsensitive) == 0)
            return row;
    }
    return std::nullopt;
}

}  // namespace

SystemParameters HostCalls::parameters(const QByteArray& image) {
    // fromHost gets a bare pointer without a length, so a short image has to be caught here.
    if (image.size() < 6) return SystemParameters{};
    return ParameterBlock::fromHost(reinterpret_cast<const quint8*>(image.constData()));
}

HostCalls::Press HostCalls::press(const QByteArray& image, const QString& code, const QString& key,
                                  qint64 nowMs) {
    // Expiry comes first, so that a call whose time is up does not make this press count as a
    // repeat.
    expire(image, nowMs);
    Press out;
    const std::optional<RelationRow> row = findRecord(image, code, key);
    if (!row) return out;
    if (row->type == kTypeCall) {
        out.outcome = Outcome::Call;
        out.text = row->name;
        if (!row->folder.isEmpty() && !row->mp3Name.isEmpty())
            out.voiceFile = row->folder + QLatin1Char('/') + row->mp3Name;
        const bool calling = std::any_of(m_calls.begin(), m_calls.end(), [&](const HostCall& c) {
            return c.code.compare(code, Qt::CaseInsensitive) == 0 &&
                   c.key.compare(key, Qt::CaseInsensitive) == 0;
        });
        // A repeated press still reports a call but keeps the old start time, so it does not
        // prolong the call.
        if (!calling) {
            m_calls.append(HostCall{code.toUpper(), key.toUpper(), row->name,
                                    row->display == kDisplayBlinking, out.voiceFile, nowMs});
            changed(nowMs);
        }
    } else if (row->type == kTypeCancelOwn) {
        out.outcome = Outcome::CancelOwn;
        out.removed = static_cast<int>(m_calls.removeIf(
            [&](const HostCall& c) { return c.code.compare(code, Qt::CaseInsensitive) == 0; }));
    } else if (row->type == kTypeCancelOthers) {
        out.outcome = Outcome::CancelOthers;
        out.removed = static_cast<int>(m_calls.removeIf([&](const HostCall& c) {
            return std::find(row->cancels.begin(), row->cancels.end(), c.text) !=
                   row->cancels.end();
        }));
    }
    if (out.removed > 0) changed(nowMs);
    return out;
}

void HostCalls::expire(const QByteArray& image, qint64 nowMs) {
    const qint64 limit = static_cast<qint64>(parameters(image).time) * 1000;
    if (limit <= 0) return;
    if (m_calls.removeIf([&](const HostCall& c) { return nowMs - c.sinceMs >= limit; }) > 0)
        changed(nowMs);
}

std::optional<HostCall> HostCalls::shown(const QByteArray& image, qint64 nowMs) const {
    if (m_calls.isEmpty()) return std::nullopt;
    const SystemParameters p = parameters(image);
    const qint64 turns = std::clamp<qint64>(p.num, 1, m_calls.size());
    // With three calls, NUM 2 and PAUSE 30, 65 s after the last change gives turn 65000 / 30000 =
    // 2, and 2 % 2 = 0 shows the first call again. The empty check above keeps the clamp's upper
    // bound at 1 or more.
    const qint64 dwell = std::max(p.pause, 1) * 1000LL;
    const qint64 turn = std::max<qint64>(nowMs - m_turnStart, 0) / dwell;
    return m_calls[static_cast<qsizetype>(turn % turns)];
}

void HostCalls::clear() {
    m_calls.clear();
}

}  // namespace zarvo
