#include "app/CZarvoApp.h"

#include "app/Artwork.h"
#include "app/CZarvoDlg.h"
#include "app/ListLogSink.h"
#include "app/ProgramFont.h"
#include "app/QtAudioPlayer.h"
#include "app/QtFilePicker.h"
#include "app/QtPrompter.h"
#include "app/QtTranslations.h"
#include "app/QuitOnSignals.h"
#include "app/SimHostPanel.h"
#include "app/WindowsOnScreen.h"
#include "common/LocaleArguments.h"
#include "common/Settings.h"
#include "model/SavedPlaces.h"
#include "model/WindowCopy.h"
#include "operations/CommandLine.h"
#include "operations/ConfigFiles.h"
#include "operations/Startup.h"
#include "operations/Workspace.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <clocale>
#include <cstdio>

namespace zarvo {

namespace {
constexpr int kStateRefreshMs = 300;

void sendKey(QWidget* w, int key, Qt::KeyboardModifiers mods) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QCoreApplication::sendEvent(w, &release);
}

// The part of the screen the program shows: the modal dialog when one is open, else every
// window shown.
QRect shownArea() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal->frameGeometry();
    QRect area;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow()) area |= w->frameGeometry();
    return area;
}

// Saves a picture of the program's windows as the screen shows them (dialogs included), or of
// the window alone where the platform cannot grab the screen.
void saveScreenshot(QWidget* window, const QString& file, bool wholeScreen) {
    QPixmap shot;
    if (QScreen* screen = QGuiApplication::primaryScreen();
        screen != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")) {
        const QRect area = wholeScreen ? QRect() : shownArea().intersected(screen->geometry());
        shot = area.isEmpty()
                   ? screen->grabWindow(0)
                   : screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    }
    if (shot.isNull()) shot = window->grab();
    if (!shot.save(file, "PNG")) std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

// The window's options besides the start-up ones. Qt's own options (-platform, -style ...)
// are accepted here and left in argv for QApplication, which takes them out itself.
class WindowCommandLine : public CommandLine {
public:
    WindowCommandLine()
        : CommandLine(QStringLiteral("zarvo"), QStringLiteral("[options]"), Words::None) {
        addOption({QStringLiteral("screenshot"),
                   QStringLiteral("save a picture of the screen to FILE (PNG), then quit"),
                   QStringLiteral("FILE")});
        addOption({QStringLiteral("screenshot-delay"),
                   QStringLiteral("when to take the picture (default 1500)"),
                   QStringLiteral("MS")});
        addOption(
            {QStringLiteral("screenshot-command"),
             QStringLiteral(
                 "first run COMMAND: a menu command's ID, testarea (show the "
                 "test area), open:NAME (open a configuration file), menu:N (drop down the menu "
                 "bar's "
                 "menu N, counted from 0), click:ID (click a button) or press:CODE[:KEY] (press a "
                 "caller key on the simulated host); several, separated by commas"),
             QStringLiteral("COMMAND")});
        addOption({QStringLiteral("screenshot-screen"),
                   QCoreApplication::translate("WindowCommandLine",
                                               "with --screenshot, the whole screen rather than "
                                               "the program's windows alone")});
        addOption({QStringLiteral("no-host-panel"),
                   QStringLiteral("with --simulated-host, open no 模拟主机 window beside the main "
                                  "window")});
        for (const char* name :
             {"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
              "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display", "geometry",
              "title", "icon", "name", "style", "stylesheet"})
            addQtOption(QLatin1String(name), true);
        for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
            addQtOption(QLatin1String(name), false);
    }

private:
    void addQtOption(const QString& name, bool takesValue) {
        QCommandLineOption option(name, QString(),
                                  takesValue ? QStringLiteral("VALUE") : QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        addOption(option);
    }
};
}  // namespace

CZarvoApp::Options CZarvoApp::parseArguments(const QStringList& arguments) {
    Options o;
    WindowCommandLine line;
    switch (line.parse(arguments)) {
        case CommandLine::Outcome::Help:
            o.action = Options::Action::Help;
            o.text = line.helpText();
            return o;
        case CommandLine::Outcome::Version:
            o.action = Options::Action::Version;
            o.text = line.versionText();
            return o;
        case CommandLine::Outcome::Error:
            o.error = line.errorText();
            break;
        case CommandLine::Outcome::Run:
            o.startup = line.startupOptions();
            o.screenshot = line.value(QStringLiteral("screenshot"));
            o.screenshotCommand = line.value(QStringLiteral("screenshot-command"));
            o.hostPanel = !line.isSet(QStringLiteral("no-host-panel"));
            o.wholeScreen = line.isSet(QStringLiteral("screenshot-screen"));
            if (line.isSet(QStringLiteral("screenshot-delay"))) {
                bool ok = false;
                o.screenshotDelayMs = line.value(QStringLiteral("screenshot-delay")).toInt(&ok);
                if (!ok || o.screenshotDelayMs < 0)
                    o.error = QStringLiteral("bad --screenshot-delay");
            }
            break;
    }
    if (!o.error.isEmpty()) {
        o.action = Options::Action::Error;
        o.text = QStringLiteral("zarvo: ") + o.error + QLatin1Char('\n') + line.helpText();
    }
    return o;
}

int CZarvoApp::answerWithoutWindow(const Options& options) {
    const bool error = options.action == Options::Action::Error;
    std::fputs(options.text.toLocal8Bit().constData(), error ? stderr : stdout);
    return error ? 2 : 0;
}

int CZarvoApp::run(int argc, char** argv,
                   const std::function<void(QApplication&)>& applicationMade) {
    // The arguments' character set is the locale's (a GB18030 one, say), not always UTF-8.
    std::setlocale(LC_CTYPE, "");
    const QStringList arguments = localeArguments(argc, argv);
    // Before the QApplication: --help, --version and a mistake need no display.
    const Options options = parseArguments(arguments);
    if (options.action != Options::Action::Run) return answerWithoutWindow(options);

    QApplication app(argc, argv);
    if (applicationMade) applicationMade(app);
    CZarvoApp zarvoApp;
    return zarvoApp.InitInstance(options);
}

int CZarvoApp::InitInstance(const Options& options) {
    QCoreApplication::setOrganizationName(QStringLiteral("Lumaro"));
    QCoreApplication::setApplicationName(QStringLiteral("Zarvo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.lumaro.Zarvo"));
    QApplication::setWindowIcon(artwork::programIcon());
    QtTranslations qtTexts;

    // The window runs the simulated host on real time too: its timers and its user do.
    Startup startup(options.startup, QCoreApplication::applicationDirPath(),
                    Startup::SimulatedTime::Real);
    QString error;
    IniSettings settings;
    // The program's texts and Qt's own in one language: the profile's choice or the locale's.
    const Language language = startup.installLanguage(settings);
    // A language chosen against the locale's: the help document and the widgets follow it too.
    if (chooseLanguage(kLanguageAuto, QLocale()) != language)
        QLocale::setDefault(localeOf(language));
    if (!qtTexts.install(localeOf(language)))
        std::fprintf(stderr, "zarvo: Qt's translations are missing (qt6-translations-l10n)\n");
    QApplication::setFont(ProgramFont::font());
    QtPrompter prompter;
    // A damaged state file is kept aside and a fresh host starts, after a box that says so.
    QString notice;
    startup.loadStateOrStartFresh(&notice);
    if (!notice.isEmpty()) {
        std::fprintf(stderr, "zarvo: %s\n", qPrintable(notice));
        prompter.show(notice, kAppTitle, MsgIcon::Exclamation);
    }
    QuitOnSignals signalQuit;
    QtFilePicker files;
    ListLogSink log;
    QtAudioPlayer player(prompter);

    int result = 0;
    {
        // Host work runs on a thread of its own, so that this one never waits for the host.
        ThreadHostJobRunner jobs;
        Workspace ws(startup.ports({settings, prompter, log, files, player}),
                     startup.programFolder());
        ws.setJobRunner(&jobs);
        startup.follow(ws);
        CZarvoDlg dlg(ws, CZarvoDlg::Attachments{&log, &prompter, &files, {}});
        QObject::connect(&dlg, &CZarvoDlg::finished, qApp, &QCoreApplication::quit);

        // Presses and faults that other processes put into the shared state file reach this
        // window within a second; this window's changes are written as they happen.
        QTimer stateRefresh;
        if (startup.sharedState() != nullptr) {
            QObject::connect(&stateRefresh, &QTimer::timeout, &dlg,
                             [&startup] { startup.saveState(nullptr); });
            stateRefresh.start(kStateRefreshMs);
        }

        if (!options.screenshot.isEmpty()) {
            const QString command = options.screenshotCommand;
            if (!command.isEmpty()) {
                // After the presence search has found a simulated host.
                // Several commands may be given, separated by commas, run in turn.
                QTimer::singleShot(1300, &dlg, [&dlg, &ws, command] {
                    for (const QString& c : command.split(QLatin1Char(','))) {
                        if (c.startsWith(QStringLiteral("press:"))) {
                            continue;  // the simulated host's panel presses it
                        } else if (c.startsWith(QStringLiteral("open:"))) {
                            OpenFile(ws, c.mid(5));
                        } else if (c.startsWith(QStringLiteral("menu:"))) {
                            const QList<QAction*> menus = dlg.menuBar()->actions();
                            const qsizetype n = c.mid(5).toInt();
                            if (n >= 0 && n < menus.size())
                                dlg.menuBar()->setActiveAction(menus[n]);
                        } else if (c.startsWith(QStringLiteral("click:"))) {
                            if (auto* b =
                                    qobject_cast<QAbstractButton*>(dlg.control(c.mid(6).toInt())))
                                b->click();
                        } else if (c == QStringLiteral("testarea")) {
                            sendKey(&dlg, Qt::Key_Control, Qt::ControlModifier);
                            sendKey(&dlg, Qt::Key_Control, Qt::ControlModifier);
                            sendKey(&dlg, Qt::Key_P, Qt::ControlModifier);
                        } else if (QAction* a = dlg.action(c.toInt())) {
                            a->trigger();
                        }
                    }
                });
            }
            const QString file = options.screenshot;
            const bool wholeScreen = options.wholeScreen;
            QTimer::singleShot(options.screenshotDelayMs, &dlg, [&dlg, file, wholeScreen] {
                saveScreenshot(&dlg, file, wholeScreen);
                QCoreApplication::quit();
            });
        }

        // The simulated host as a window of its own, right of the main window.
        std::unique_ptr<SimHostPanel> panel;
        if (startup.sharedState() != nullptr && options.hostPanel) {
            std::vector<SimHostPanel::Host> hosts;
            for (int i = 0; i < startup.simulatedHostCount(); ++i)
                hosts.push_back({startup.simulatedHost(i), startup.sharedState(i)});
            panel = std::make_unique<SimHostPanel>(ws, std::move(hosts), player);
            QObject::connect(panel.get(), &SimHostPanel::hostRemoved, &dlg,
                             &CZarvoDlg::nodeRemoved);
            // press:CODE[:KEY] presses a caller key on the panel before the picture.
            for (const QString& c : options.screenshotCommand.split(QLatin1Char(','))) {
                if (!c.startsWith(QStringLiteral("press:"))) continue;
                const QStringList parts = c.split(QLatin1Char(':'));
                QTimer::singleShot(1500, panel.get(), [&panel, parts] {
                    panel->setCode(parts.value(1), parts.value(2));
                    panel->press();
                });
            }
        }

        // A second copy of the window opens a step away from the first.
        const WindowCopy copy(WindowCopy::defaultFolder());
        if (panel) dlg.reserveSide(placement::Side::Right);
        dlg.showOnScreen(copy.number());
        // The panel opens where it was left, else beside the main window.
        if (panel && !WindowsOnScreen::showAt(*panel, SavedPlaces(settings).simHostPanel())) {
            panel->show();
            panel->placeBeside(dlg);
            QTimer::singleShot(0, panel.get(), [&panel, &dlg] { panel->placeBeside(dlg); });
        }
        result = QApplication::exec();
        // A quit by a signal may come while a job runs: it stops after its current frame, while
        // the window and the workspace it reports to still exist.
        ws.requestCancel();
        jobs.shutDown();
        if (panel && !SavedPlaces(settings).setSimHostPanel(WindowsOnScreen::placeOf(*panel)))
            std::fprintf(stderr, "zarvo: %s\n", qPrintable(settings.failureMessage()));
        dlg.hide();
    }

    if (!startup.saveState(&error)) {
        std::fprintf(stderr, "zarvo: %s\n", qPrintable(error));
        if (result == 0) result = 1;
    }
    return result;
}

}  // namespace zarvo
