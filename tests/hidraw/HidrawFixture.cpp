#include "hidraw/HidrawFixture.h"

#include "common/SettingsKeys.h"

namespace zarvo::test {

void HidrawFixture::SetUp() {
    QString whyNot;
    bed = HidrawTestbed::start(&whyNot);
    if (!bed) GTEST_SKIP() << "umockdev cannot run here: " << whyNot.toStdString();
    ASSERT_TRUE(dir.isValid());
    // The transfers are measured without the backup taken before a download (on by default).
    settings.values.insert(keys::kZarvo + QLatin1Char('/') + keys::kBackupHost, 0);
    hid = std::make_unique<HidapiBackend>(kTimeouts);
    ws = std::make_unique<Workspace>(
        Workspace::Ports{settings, prompter, log, clock, files, player, *hid},
        dir.path() + QLatin1Char('/'));
    ASSERT_TRUE(ws->OpenStore());
    elapsed.start();
}

void HidrawFixture::TearDown() {
    // Every handle on a node is closed before the testbed goes.
    ws.reset();
    hid.reset();
    bed.reset();
}

HidrawHostNode& HidrawFixture::addHost() {
    QString error;
    HidrawHostNode* added = bed->addHost(&error);
    EXPECT_NE(added, nullptr) << error.toStdString();
    return added ? *added : node(0);
}

std::vector<QByteArray> HidrawFixture::writtenTo(int index) {
    std::vector<QByteArray> out;
    node(index).withHost([&](EmulatedHost& host) {
        for (const Report& r : host.written())
            out.push_back(QByteArray(reinterpret_cast<const char*>(r.data() + 3), r[5] + 4));
    });
    return out;
}

}  // namespace zarvo::test
