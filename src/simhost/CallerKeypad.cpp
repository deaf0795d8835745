#include "simhost/CallerKeypad.h"

#include "simhost/EmulatedHost.h"

#include <algorithm>

namespace zarvo {

KeypadPress pressCallerKey(EmulatedHost& host, HostCalls& calls, const QString& featureCode,
                           const QString& key, qint64 nowMs) {
    KeypadPress out;
    const QString code = featureCode.trimmed();
    if (host.learnWaiting()) {
        if (host.queueKeyPress(code)) out.result = KeypadPress::Result::Learned;
        return out;
    }
    static const QString kHex = QStringLiteral("0123456789abcdefABCDEF");
    if (code.size() < 5 || code.size() > 6 ||
        !std::all_of(code.begin(), code.end(), [](QChar c) { return kHex.contains(c); }))
        return out;
    const QString pressed = key.trimmed().isEmpty() ? code.mid(5, 1) : key.trimmed();
    if (pressed.isEmpty()) return out;
    out.result = KeypadPress::Result::Acted;
    out.press = calls.press(host.tableImage(), code.left(5), pressed, nowMs);
    return out;
}

}  // namespace zarvo
