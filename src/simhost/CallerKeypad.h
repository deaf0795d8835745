#pragma once

#include "simhost/HostCalls.h"

#include <QString>

namespace zarvo {

class EmulatedHost;

// A press of the simulated host panel's caller keypad. While a learn request waits, the press
// is what it learns (the feature code as typed, six hex digits); at any other time it is a call
// of key `key` (the code's sixth digit when empty) of the caller's five-digit code, acted on by
// `calls` against the table the host holds, and never kept for a later learn.
struct KeypadPress {
    enum class Result { Learned, Acted, BadCode };
    Result result = Result::BadCode;
    HostCalls::Press press;  // when Acted
};

KeypadPress pressCallerKey(EmulatedHost& host, HostCalls& calls, const QString& featureCode,
                           const QString& key, qint64 nowMs);

}  // namespace zarvo
