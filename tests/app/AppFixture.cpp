#include "AppFixture.h"

#include <QApplication>
#include <QTest>

#include "app/CorrespondenceModel.h"
#include "app/GridView.h"
#include "common/KeyTypes.h"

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

CZarvoDlg& AppFixture::shownWithStore() {
    CZarvoDlg& w = window();
    w.show();
    EXPECT_TRUE(QTest::qWaitFor([this] { return ws->store.isOpen(); }));
    return w;
}

QComboBox* AppFixture::openGridEditor(int row, int col) {
    GridView* grid = window().grid();
    const QModelIndex index = window().grid()->gridModel().index(row, col - 1);
    grid->setCurrentIndex(index);
    grid->edit(index);
    auto* combo = qobject_cast<QComboBox*>(grid->indexWidget(index));
    if (combo != nullptr) {
        combo->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([combo] {
            return combo->hasFocus() || combo->isAncestorOf(QApplication::focusWidget());
        }));
    }
    return combo;
}

void AppFixture::settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

}  // namespace zarvo::test
