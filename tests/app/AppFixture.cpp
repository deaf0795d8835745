/*
 * Builds one Workspace on the fixture's fake ports and creates the main window over it on first
 * use, so that a test can prepare settings or the host beforehand. The helpers then drive that
 * window through Qt's event loop: they show it, open a cell editor, drain queued calls, or answer
 * the grid's menu and the dialog behind it. setThroughMenu uses dlg directly, so the window must
 * exist before it is called.
 */
#include "AppFixture.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "app/CorrespondenceModel.h"
#include "app/GridView.h"
#include "app/SetRowsDlg.h"
#include "common/KeyTypes.h"

namespace zarvo::test {

AppFixture::AppFixture() {
    ws = std::make_unique<Workspace>(
        Workspace::Ports{settings, prompter, log, clock, files, audio, host},
        home.path() + QLatin1Char('/'));
}

AppFixture::~AppFixture() {
    // The window was built over *ws, so it goes before the workspace it uses.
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
    // col counts from 1 while model columns start at 0: col 2 edits model column 1.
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
    // A delivered event can post a further one, hence several rounds.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void AppFixture::setThroughMenu(const std::function<void(SetRowsDlg&)>& fill) {
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions()) {
            if (a->text() == QStringLiteral("设置所选行…")) {
                EXPECT_EQ(a->data().toInt(), int(CZarvoDlg::CmdSetSelectedRows));
                menu->setActiveAction(a);
            }
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // The dialog opens once the menu has closed, which a loaded machine may take a while to do.
    auto* wait = new QTimer;
    QObject::connect(wait, &QTimer::timeout, [wait, fill, tries = 0]() mutable {
        auto* set = qobject_cast<SetRowsDlg*>(QApplication::activeModalWidget());
        // At 10 ms a tick, 1000 ticks give the dialog about ten seconds before the assertion below
        // fails.
        if (set == nullptr && ++tries < 1000) return;
        // Stopped before fill runs, because events processed inside fill could otherwise let the
        // timer call it again.
        wait->stop();
        wait->deleteLater();
        ASSERT_NE(set, nullptr);
        fill(*set);
    });
    wait->start(10);
    Q_EMIT dlg->grid()->rightClicked(QPoint(200, 200));
}

}  // namespace zarvo::test
