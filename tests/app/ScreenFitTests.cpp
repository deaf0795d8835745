#include "AppFixture.h"

#include "app/CErrorDlg.h"
#include "app/HelpWindow.h"
#include "model/VoiceSlots.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <ostream>

namespace zarvo::test {
namespace {

// Qt takes the scale factor and the screens once, when the application starts, so each screen
// is tried by a run of this test program of its own: ScreenFit starts it with the scale and
// an offscreen screen of the size asked for, and it runs only the disabled test below.
const char* const kScreenVariable = "ZARVO_TEST_SCREEN";  // "1366x768@1.5"

QRect globalRect(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

class ScreenFitChild : public AppFixture {};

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
    for (int id : {1005, 1173, 1053, 1051, 1057, 1006, 1007, 1044, 1066, 1026, 1030, 1069}) {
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
    EXPECT_GE(w.control(1064)->height(), 90);

    // The window grows and the grid takes the growth.
    const int gridHeight = w.control(1064)->height();
    const QRect status = globalRect(w.control(1005));
    w.resize(w.width(), w.height() - 20);
    settle();
    EXPECT_EQ(w.control(1064)->height(), gridHeight - 20);
    EXPECT_EQ(globalRect(w.control(1005)).height(), status.height());

    // So does the help window.
    w.action(CZarvoDlg::CmdHelp)->trigger();
    auto* help = w.findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    EXPECT_TRUE(room.contains(help->frameGeometry()));
    help->close();

    // The missing-voice window opens on the screen and off the voice slots and buttons.
    ws->missing.startOpen();
    ws->missing.CheckVoiceFile(QStringLiteral("/nowhere/a.mp3"), 2, VoiceSlots::kNotice);
    ws->missing.endOfLoad();
    CErrorDlg* missing = w.missingVoiceWindow();
    ASSERT_NE(missing, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(missing));
    const QRect area = w.slotsAndButtonsArea();
    const QRect keepClear(w.mapToGlobal(area.topLeft()), area.size());
    EXPECT_TRUE(room.contains(missing->frameGeometry()));
    EXPECT_FALSE(missing->frameGeometry().intersects(keepClear));
}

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
    file.write(QStringLiteral(R"({"screens": [{"name": "fit", "x": 0, "y": 0, "width": %1,)"
                              R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,)"
                              R"( "dpr": 1}]})")
                   .arg(c.width)
                   .arg(c.height)
                   .toUtf8());
    file.close();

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
    run.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_also_run_disabled_tests"),
         QStringLiteral("--gtest_filter=ScreenFitChild.DISABLED_WholeWindowLiesOnTheScreen")});
    ASSERT_TRUE(run.waitForFinished(120000));
    const QString out = QString::fromUtf8(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << out.toStdString();
    // The test ran, and was not filtered away.
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test."))) << out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFit,
                         ::testing::Values(ScreenCase{"1366x768_100", 1366, 768, "1"},
                                           ScreenCase{"1366x768_150", 1366, 768, "1.5"},
                                           ScreenCase{"1920x1080_200", 1920, 1080, "2"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zarvo::test
