#pragma once

#include "common/Clock.h"
#include "simhost/EmulatedHost.h"
#include "link/HostLink.h"
#include "support/Fakes.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace zarvo::test {

// The link on virtual time against the emulated host, with recording ports.
class LinkFixture : public ::testing::Test {
protected:
    VirtualClock clock;
    EmulatedHost host{clock};
    VectorLog log;
    ScriptedPrompter prompter;
    FakeTransactView view;
    HostLink link{host, log, clock, prompter};

    // The five lines FindHost leaves for one examined device.
    static QStringList deviceLines(const HidDeviceInfo& d) {
        return {d.manufacturer, d.product,
                QStringLiteral("0X%1").arg(d.vendorId, 4, 16, QLatin1Char('0')).toUpper(),
                QStringLiteral("0X%1").arg(d.productId, 4, 16, QLatin1Char('0')).toUpper(),
                QString::number(d.release)};
    }

    static QByteArray bytes(std::initializer_list<int> values) {
        QByteArray out;
        for (int v : values) out.append(static_cast<char>(v));
        return out;
    }

    static QByteArray reportBytes(const Report& r, int from, int count) {
        return QByteArray(reinterpret_cast<const char*>(r.data()) + from, count);
    }

    // Connects and forgets what connecting logged.
    void connect() {
        ASSERT_EQ(link.FindHost(), 1);
        log.lines.clear();
    }
};

}  // namespace zarvo::test
