#include "app/Artwork.h"
#include "app/CZarvoDlg.h"
#include "hidraw/HidrawFixture.h"

#include <QLabel>
#include <QTest>

namespace zarvo::test {
namespace {

class HidrawWindowTest : public HidrawFixture {
protected:
    void TearDown() override {
        window.reset();
        HidrawFixture::TearDown();
    }

    QString presenceText() const {
        return qobject_cast<QLabel*>(window->control(ids::kPresenceText))->text();
    }
    int presenceBitmap() const {
        return window->control(ids::kPresencePicture)->property("bitmap").toInt();
    }

    std::unique_ptr<CZarvoDlg> window;
};

// The window learns of the removal from the libudev monitor, which gets umockdev's uevent;
// nothing else would tell it while the host sits idle.
TEST_F(HidrawWindowTest, RemovalWhileIdleShowsDisconnected) {
    window = std::make_unique<CZarvoDlg>(*ws);
    // The presence timer searches once a second until it finds the host.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return presenceText() == QStringLiteral("设备已连接"); }, 5000));
    EXPECT_EQ(presenceBitmap(), artwork::kHostFoundBitmap);
    EXPECT_FALSE(window->presenceTimerActive());
    EXPECT_EQ(ws->link.HostConnected(), 1);

    node().unplug();
    elapsed.restart();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return presenceText() == QStringLiteral("设备已断开"); }, 5000));
    // One second after the removal notice.
    EXPECT_GE(elapsed.elapsed(), HostPresence::kRemovalFollowUpMs - 100);
    EXPECT_EQ(ws->link.HostConnected(), 0);
    EXPECT_TRUE(window->presenceTimerActive());
    // The next search finds no host and takes the picture back.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return presenceBitmap() == artwork::kHostMissingBitmap; }, 3000));
    EXPECT_EQ(presenceText(), QStringLiteral("设备已断开"));
}

}  // namespace
}  // namespace zarvo::test
