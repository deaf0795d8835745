#pragma once

#include "common/Clock.h"
#include "link/HostLink.h"
#include "link/LinkTestHelpers.h"
#include "link/ScriptedHidBackend.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace zarvo::test {

// The link on virtual time over a scripted HID backend that lists the host alone, with
// recording ports.
class LinkFixture : public ::testing::Test {
protected:
    LinkFixture() { hid.plug(hostDevice()); }

    VirtualClock clock;
    ScriptedHidBackend hid{clock};
    VectorLog log;
    ScriptedPrompter prompter;
    FakeTransactView view;
    HostLink link{hid, log, clock, prompter};

    static HidDeviceInfo hostDevice() {
        return {QStringLiteral("/dev/hidraw2"),
                0x0483,
                0x1234,
                0x0100,
                QStringLiteral("Lumaro"),
                QStringLiteral("Zarvo 双面语音屏"),
                QStringLiteral("ZV0042")};
    }
    static HidDeviceInfo keyboard() {
        return {QStringLiteral("/dev/hidraw0"), 0x1A2C, 0x0E24, 0x0110, QStringLiteral("Acme"),
                QStringLiteral("USB Keyboard"), {}};
    }
    static HidDeviceInfo mouse() {
        return {
            QStringLiteral("/dev/hidraw1"),      0x093A, 0x2510, 0x0100, QStringLiteral("PixArt"),
            QStringLiteral("USB Optical Mouse"), {}};
    }
    // The host's vendor, another product.
    static HidDeviceInfo otherProductOfVendor() {
        return {QStringLiteral("/dev/hidraw3"),
                0x0483,
                0x5750,
                0x0200,
                QStringLiteral("STMicroelectronics"),
                QStringLiteral("Custom HID"),
                {}};
    }

    // The host's reply to command, arriving delayMs from now.
    void queueReply(quint8 command, const QByteArray& data = {}, int delayMs = 0) {
        hid.queueReply(makeReplyReport(command, data), delayMs);
    }

    // Connects and forgets what connecting logged.
    void connect() {
        ASSERT_EQ(link.FindHost(), 1);
        log.lines.clear();
    }
};

}  // namespace zarvo::test
