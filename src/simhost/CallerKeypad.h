#pragma once

#include "simhost/HostCalls.h"

#include <QString>
#include <QStringList>

#include <functional>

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

// The feature code (six hex digits, key 1) of a caller no one has registered yet: its caller
// code is in none of `tableCodes` (the open table's caller or feature codes), the host's table
// or the presses waiting in the host. Caller codes come from `draw` (random when empty), as a
// real caller's code does; 00000 and FFFFF are never used: the host reads them as no caller
// and as an empty record.
QString freshFeatureCode(const EmulatedHost& host, const QStringList& tableCodes,
                         const std::function<quint32()>& draw = {});

}  // namespace zarvo
