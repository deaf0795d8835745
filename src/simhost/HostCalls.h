#pragma once

#include "common/SystemParameters.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace zarvo {

// One call on the host's display.
struct HostCall {
    QString code;  // the caller's five hex digits
    QString key;   // the key pressed
    QString text;  // the record's display text
    bool blinking = false;
    QString voiceFile;  // "VAVOR_xx/NNN.mp3"; empty when the record names no voice
    qint64 sinceMs = 0;
    bool operator==(const HostCall&) const = default;
};

// What the simulated host does with a caller key press, as this simulator models it from the
// table the host holds and its parameters (TIME, NUM, PAUSE):
// - a call key adds a call with its record's display text and voice file (a key already
//   calling is not added twice);
// - a cancel-own key removes that caller's calls;
// - a cancel-others key removes the calls whose display texts its cancel texts name;
// - a code the table does not hold changes nothing ("未登记").
// The display shows the first NUM calls in turn, each for PAUSE seconds; a call cancels itself
// TIME seconds after it came (TIME 0: never). Time is the caller's, in milliseconds.
class HostCalls {
public:
    enum class Outcome { Call, CancelOwn, CancelOthers, Unregistered };
    struct Press {
        Outcome outcome = Outcome::Unregistered;
        QString text;       // the display text of a call
        QString voiceFile;  // the voice of a call
        int removed = 0;    // calls a cancel key removed
    };

    // Presses key `key` of caller `code` (five hex digits) against the table image.
    Press press(const QByteArray& image, const QString& code, const QString& key, qint64 nowMs);
    // Drops the calls whose time ran out, by the parameters of `image`.
    void expire(const QByteArray& image, qint64 nowMs);

    // The call shown now, if any.
    std::optional<HostCall> shown(const QByteArray& image, qint64 nowMs) const;
    // Every call, oldest first.
    const QList<HostCall>& calls() const { return m_calls; }
    void clear();

    // The host's parameters from its image (the profile's defaults when it holds none).
    static SystemParameters parameters(const QByteArray& image);

private:
    void changed(qint64 nowMs) { m_turnStart = nowMs; }

    QList<HostCall> m_calls;
    qint64 m_turnStart = 0;
};

}  // namespace zarvo
