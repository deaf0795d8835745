/*
 * Checks that the main window and the windows opened over it fit on small and scaled screens, by
 * running this test program again as a child process. ScreenFit writes a description of an
 * offscreen screen, passes the screen and scale through the environment and starts the program
 * with a filter that picks the disabled tests. Those tests read the same variable, show the
 * windows and compare their geometry with the available screen area. The parent judges the child
 * by its exit code and by the number of passed tests in its output, which must match the length of
 * kWindows.
 */
#include "AppFixture.h"

#include "app/AboutDlg.h"
#include "app/CBaseSetDlg.h"
#include "app/CCreateDlg.h"
#include "app/CErrorDlg.h"
#include "app/CProgressDlg.h"
#include "app/CSearchDlg.h"
#include "app/CUpdateDlg.h"
#include "app/ContinuousLearnDlg.h"
#include "app/FindDlg.h"
#include "app/GridView.h"
#include "app/HelpWindow.h"
#include "app/ManageFilesDlg.h"
#include "app/ResultListDlg.h"
#include "app/SetRowsDlg.h"
#include "app/SimHostPanel.h"
#include "model/VoiceSlots.h"
#include "operations/CreateDialogLogic.h"
#include "simhost/SharedHostFile.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>

namespace zarvo::test {
namespace {

// Qt takes the scale factor and the screens once, when the application starts, so each screen
// is tried by a run of this test program of its own: ScreenFit starts it with the scale and
// an offscreen screen of the size asked for, and it runs only the disabled tests below: the
// main window's, and one for each other window (a table of windows, run on each screen).
const char* const kScreenVariable = "ZARVO_TEST_SCREEN";  // "1366x768@1.5"

// The widget's area without a window frame, in global coordinates, so that it can be compared with
// the screen's geometry.
QRect globalRect(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The filter in ScreenFit spells out this suite's name and its test's name, so renaming either
// means changing the filter too.
class ScreenFitChild : public AppFixture {};

// The DISABLED_ prefix keeps this test out of an ordinary run, where the variable is not set and
// the first check would fail.
TEST_F(ScreenFitChild, DISABLED_WholeWindowLiesOnTheScreen) {
    const QString screenText = qEnvironmentVariable(kScreenVariable);
    ASSERT_FALSE(screenText.isEmpty()) << "started by ScreenFit only";
    const QStringList parts = screenText.split(QLatin1Char('@'));
    const QStringList pixels = parts.value(0).split(QLatin1Char('x'));
    const double scale = parts.value(1).toDouble();
    ASSERT_GT(scale, 0.0);
    // The screen is the one asked for, in the window's own (scaled) pixels.
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // At scale 1.5 a screen of 1366x768 becomes 911x512, and at scale 2 one of 1920x1080 becomes
    // 960x540. A mismatch means the child did not get the screen that was asked for.
    EXPECT_EQ(screen->geometry().size(), QSize(qRound(pixels.value(0).toInt() / scale),
                                               qRound(pixels.value(1).toInt() / scale)));
    const QRect room = screen->availableGeometry();

    CZarvoDlg& w = window();
    w.showOnScreen(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    settle();

    EXPECT_TRUE(room.contains(w.frameGeometry()))
        << "frame " << w.frameGeometry().x() << "," << w.frameGeometry().y() << " "
        << w.frameGeometry().width() << "x" << w.frameGeometry().height();
    // The status row, the voice slots and the preview buttons are inside the window, on the
    // screen, and big enough to use.
    const QRect inside = w.geometry();
    for (int id : {ids::kStatusText, ids::kPresenceText, ids::kPresencePicture, ids::kProgressBar,
                   ids::kTestMarker, ids::kPlayButton, ids::kStopButton, ids::kTrackbar,
                   ids::kLearnButton, ids::kSetButton, ids::kResetVoicesButton, ids::kKeyCount}) {
        SCOPED_TRACE(id);
        const QRect r = globalRect(w.control(id));
        EXPECT_TRUE(inside.contains(r));
        EXPECT_TRUE(room.contains(r));
        EXPECT_GE(r.height(), 12);
    }
    for (int id : VoiceSlots::kButtonIds) {
        SCOPED_TRACE(id);
        const QRect r = globalRect(w.control(id));
        EXPECT_TRUE(inside.contains(r));
        EXPECT_GE(r.width(), 60);
    }
    EXPECT_GE(w.control(ids::kGrid)->height(), 90);

    // The window grows and the grid takes the growth.
    const int gridHeight = w.control(ids::kGrid)->height();
    const QRect status = globalRect(w.control(ids::kStatusText));
    // The window is made 20 lower, and all 20 must come off the grid while the status text keeps
    // its height. Qt does not shrink a window below its minimum, so this needs a window shown at
    // least 20 above its minimum height.
    w.resize(w.width(), w.height() - 20);
    settle();
    EXPECT_EQ(w.control(ids::kGrid)->height(), gridHeight - 20);
    EXPECT_EQ(globalRect(w.control(ids::kStatusText)).height(), status.height());

    // So does the help window.
    w.action(CZarvoDlg::CmdHelp)->trigger();
    // The command creates the window, and findChild sees it only because it is a child of the main
    // window.
    auto* help = w.findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    EXPECT_TRUE(room.contains(help->frameGeometry()));
    help->close();

    // The missing-voice window opens on the screen and off the voice slots and buttons.
    ws->missing.startOpen();
    // One missing file between startOpen and endOfLoad is enough for the window to exist
    // afterwards.
    ws->missing.CheckVoiceFile(QStringLiteral("/nowhere/a.mp3"), 2, VoiceSlots::kNotice);
    ws->missing.endOfLoad();
    CErrorDlg* missing = w.missingVoiceWindow();
    ASSERT_NE(missing, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(missing));
    const QRect area = w.slotsAndButtonsArea();
    // The area is in the main window's own coordinates, whereas a frame geometry is global, so it
    // is moved before the two are intersected.
    const QRect keepClear(w.mapToGlobal(area.topLeft()), area.size());
    EXPECT_TRUE(room.contains(missing->frameGeometry()));
    EXPECT_FALSE(missing->frameGeometry().intersects(keepClear));
}

// Every window and dialog the program opens besides the main window, each made as the
// window makes it, over the main window.
class ScreenFitWindow;
// `make` also gets the fixture, so that it can leave there the objects a window needs after the
// maker has returned.
struct WindowCase {
    const char* name;
    std::function<QWidget*(CZarvoDlg& main, ScreenFitWindow& f)> make;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

// A button inside a scroll area is reached by scrolling; every other one is to be in sight.
bool scrolls(const QWidget* w, const QWidget* window) {
    // The walk stops before `window` itself, so a window that is a scroll area does not excuse its
    // own buttons. A table's corner button does count as inside one, since the table view is a
    // scroll area.
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) != nullptr) return true;
    return false;
}

// The makers in kWindows are plain lambdas, not members, so the using declarations open the
// fixture's members to them.
class ScreenFitWindow : public AppFixture, public ::testing::WithParamInterface<WindowCase> {
public:
    using AppFixture::audio;
    using AppFixture::clock;
    using AppFixture::files;
    using AppFixture::home;
    using AppFixture::host;
    using AppFixture::prompter;
    using AppFixture::settings;
    using AppFixture::ws;
    // Members are destroyed in reverse order, so `owned` goes first and the panel is gone before
    // the host file it was given. Keep `owned` last.
    std::unique_ptr<SharedHostFile> hostFile;
    std::unique_ptr<CreateDialogLogic> createLogic;
    std::unique_ptr<QWidget> owned;  // a window without a parent
};

TEST_P(ScreenFitWindow, DISABLED_LiesOnTheScreenWithItsButtonsInSight) {
    const QString screenText = qEnvironmentVariable(kScreenVariable);
    ASSERT_FALSE(screenText.isEmpty()) << "started by ScreenFit only";
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    CZarvoDlg& w = window();
    w.showOnScreen(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    settle();

    // Some makers return a window that is already visible; the show() below does nothing for
    // those.
    QWidget* shown = GetParam().make(w, *this);
    ASSERT_NE(shown, nullptr);
    shown->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    settle();
    const QRect frame = shown->frameGeometry();
    EXPECT_TRUE(room.contains(frame))
        << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
        << frame.height() << " on " << room.width() << "x" << room.height();
    for (const QAbstractButton* b : shown->findChildren<QAbstractButton*>()) {
        // Buttons hidden within the window, such as those on a page not shown, are skipped, as are
        // those reached by scrolling.
        if (!b->isVisibleTo(shown) || scrolls(b, shown)) continue;
        SCOPED_TRACE(b->text().toStdString());
        const QRect r = globalRect(b);
        // For a top-level window geometry() is global and leaves out the frame, so a button has to
        // lie in the client area.
        EXPECT_TRUE(shown->geometry().contains(r));
        EXPECT_TRUE(room.contains(r));
    }
    shown->close();
}

// Each name becomes part of a test name, so it must be unique and hold only letters, digits and
// underscores. A new entry is counted by ScreenFit without further change.
const WindowCase kWindows[] = {
    {"Help",
     [](CZarvoDlg& w, ScreenFitWindow&) -> QWidget* {
         w.action(CZarvoDlg::CmdHelp)->trigger();
         return w.findChild<HelpWindow*>();
     }},
    {"SetRowsDlg",
     [](CZarvoDlg& w, ScreenFitWindow& f) -> QWidget* {
         return new SetRowsDlg(12, f.ws->table.cancelItems(), f.files, &w);
     }},
    {"SimHostPanel",
     [](CZarvoDlg& w, ScreenFitWindow& f) -> QWidget* {
         auto& t = f;
         t.hostFile =
             std::make_unique<SharedHostFile>(f.host, f.home.filePath(QStringLiteral("host.json")));
         auto* panel = new SimHostPanel(*f.ws, f.host, *t.hostFile, f.audio);
         // The panel has no parent to delete it, so the fixture takes it over at once.
         t.owned.reset(panel);
         panel->show();
         panel->placeBeside(w);
         return panel;
     }},
    {"CBaseSetDlg",
     [](CZarvoDlg& w, ScreenFitWindow& f) -> QWidget* {
         return new CBaseSetDlg(f.settings, f.prompter, f.clock, &w);
     }},
    {"CCreateDlg",
     [](CZarvoDlg& w, ScreenFitWindow& f) -> QWidget* {
         auto& t = f;
         // The logic is kept in the fixture because the dialog made from it is used after this
         // maker has returned.
         t.createLogic = std::make_unique<CreateDialogLogic>(CreateDialogLogic::Mode::New,
                                                             f.ws->programFolder, f.prompter);
         return new CCreateDlg(*t.createLogic, &w);
     }},
    {"CUpdateDlg",
     [](CZarvoDlg& w, ScreenFitWindow& f) -> QWidget* { return new CUpdateDlg(f.files, &w); }},
    {"CErrorDlg",
     [](CZarvoDlg& w, ScreenFitWindow& f) -> QWidget* {
         // Forty different paths, /nowhere/0.mp3 to /nowhere/39.mp3, fill the list, so the window
         // is tried with many rows and not just one.
         f.ws->missing.startOpen();
         for (int i = 0; i < 40; ++i)
             f.ws->missing.CheckVoiceFile(QStringLiteral("/nowhere/%1.mp3").arg(i), 1, 0);
         f.ws->missing.endOfLoad();
         return w.missingVoiceWindow();
     }},
    {"CProgressDlg",
     [](CZarvoDlg& w, ScreenFitWindow&) -> QWidget* { return new CProgressDlg(&w); }},
    {"CSearchDlg",
     [](CZarvoDlg& w, ScreenFitWindow& f) -> QWidget* { return new CSearchDlg(f.settings, &w); }},
    {"ContinuousLearnDlg",
     [](CZarvoDlg& w, ScreenFitWindow& f) -> QWidget* {
         return new ContinuousLearnDlg(*f.ws, &w);
     }},
    {"ManageFilesDlg",
     [](CZarvoDlg& w, ScreenFitWindow& f) -> QWidget* { return new ManageFilesDlg(*f.ws, &w); }},
    {"FindDlg",
     [](CZarvoDlg& w, ScreenFitWindow&) -> QWidget* {
         w.action(CZarvoDlg::CmdFind)->trigger();
         return w.findChild<FindDlg*>();
     }},
    {"ResultListDlg",
     [](CZarvoDlg& w, ScreenFitWindow&) -> QWidget* {
         QStringList lines;
         // Two hundred lines are more than the screens tried can show at once, so the dialog must
         // scroll its list instead of growing with it.
         for (int i = 0; i < 200; ++i) lines << QStringLiteral("第 %1 行：键值重复").arg(i + 1);
         return new ResultListDlg(QStringLiteral("检查对应关系表"), QStringLiteral("200 个问题"),
                                  lines, &w);
     }},
    {"AboutDlg", [](CZarvoDlg& w, ScreenFitWindow&) -> QWidget* { return new AboutDlg(&w); }},
};

// The prefix "Windows" is part of the full test name and appears in the filter in ScreenFit.
INSTANTIATE_TEST_SUITE_P(Windows, ScreenFitWindow, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

// The scale stays text because it goes into the environment as written. The name gives it in
// percent, since a test name may not hold a dot.
struct ScreenCase {
    const char* name;
    int width, height;
    const char* scale;
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenFit : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenFit, WholeWindowLiesOnTheScreen) {
    const ScreenCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Width and height are the unscaled pixels. With a dpr of 1 and equal logical and base DPI the
    // description adds no scaling, so QT_SCALE_FACTOR alone sets it.
    file.write(QStringLiteral(R"({"screens": [{"name": "fit", "x": 0, "y": 0, "width": %1,)"
                              R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,)"
                              R"( "dpr": 1}]})")
                   .arg(c.width)
                   .arg(c.height)
                   .toUtf8());
    // Closing flushes the text to disk before the child reads it.
    file.close();

    // The child starts from this process's environment, so other settings it may need are kept and
    // only these three are replaced.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QLatin1String(c.scale));
    env.insert(QLatin1String(kScreenVariable),
               QStringLiteral("%1x%2@%3").arg(c.width).arg(c.height).arg(QLatin1String(c.scale)));
    QProcess run;
    run.setProcessEnvironment(env);
    // Earlier tests may have left this process in a folder that is gone.
    run.setWorkingDirectory(dir.path());
    run.setProcessChannelMode(QProcess::MergedChannels);
    // The disabled tests run only with the first option. The filter leaves out ScreenFit itself;
    // otherwise each child would start children of its own.
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"),
               QStringLiteral("--gtest_filter=ScreenFitChild.DISABLED_WholeWindowLiesOnTheScreen:"
                              "Windows/ScreenFitWindow.DISABLED_*")});
    // The two minutes cover all the child's tests together. This is also false if the child could
    // not be started, and on a timeout the QProcess destructor kills it.
    ASSERT_TRUE(run.waitForFinished(120000));
    const QString out = QString::fromUtf8(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << out.toStdString();
    // The tests ran, the main window's and one for each other window, and none was filtered
    // away.
    const int tests = 1 + static_cast<int>(std::size(kWindows));
    // An exit code of 0 is not enough, since a filter that matches nothing ends with 0 by default.
    // With the 14 windows above the text looked for is "[  PASSED  ] 15 tests."
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] %1 tests.").arg(tests)))
        << out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFit,
                         ::testing::Values(ScreenCase{"1366x768_100", 1366, 768, "1"},
                                           ScreenCase{"1366x768_150", 1366, 768, "1.5"},
                                           ScreenCase{"1920x1080_200", 1920, 1080, "2"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zarvo::test
