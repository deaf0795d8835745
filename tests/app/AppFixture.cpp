#include "AppFixture.h"

#include <QApplication>
#include <QTest>

namespace zarvo::test {

AppFixture::AppFixture() {
    ws = std::make_unique<Workspace>(
        Workspace::Ports{settings, prompter, log, clock, files, audio, host},
        home.path() + QLatin1Char('/'));
}

AppFixture::~AppFixture() {
    dlg.reset();
    ws.reset();
}

CZarvoDlg& AppFixture::window() {
    if (!dlg) dlg = std::make_unique<CZarvoDlg>(*ws);
    return *dlg;
}

void AppFixture::showActive() {
    CZarvoDlg& w = window();
    w.show();
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
}

}  // namespace zarvo::test
