#pragma once

// Small conversions the tests over the link share: the log lines of an examined device and
// byte strings in and out of reports.

#include "link/Frame.h"
#include "link/HidBackend.h"

#include <QByteArray>
#include <QStringList>

#include <initializer_list>

namespace zarvo::test {

// The five lines FindHost leaves for one examined device.
inline QStringList deviceLines(const HidDeviceInfo& d) {
    return {d.manufacturer, d.product,
            QStringLiteral("0X%1").arg(d.vendorId, 4, 16, QLatin1Char('0')).toUpper(),
            QStringLiteral("0X%1").arg(d.productId, 4, 16, QLatin1Char('0')).toUpper(),
            QString::number(d.release)};
}

inline QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

inline QByteArray reportBytes(const Report& r, int from, int count) {
    return QByteArray(reinterpret_cast<const char*>(r.data()) + from, count);
}

}  // namespace zarvo::test
