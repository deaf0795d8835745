#include "app/CZarvoApp.h"

#include "app/CZarvoDlg.h"
#include "app/ListLogSink.h"
#include "app/QtFilePicker.h"
#include "app/QtPrompter.h"
#include "common/Clock.h"
#include "common/ProgramFolder.h"
#include "common/Settings.h"
#include "simhost/EmulatedHost.h"
#include "link/HidapiBackend.h"
#include "operations/ConfigFiles.h"
#include "app/QtAudioPlayer.h"
#include "operations/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace zarvo {

namespace {
void sendKey(QWidget* w, int key, Qt::KeyboardModifiers mods) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QCoreApplication::sendEvent(w, &release);
}

// Saves a picture of the screen (all windows, dialogs included) or of the window alone where
// the platform cannot grab the screen.
void saveScreenshot(QWidget* window, const QString& file) {
    QPixmap shot;
    if (QScreen* screen = QGuiApplication::primaryScreen();
        screen != nullptr && QGuiApplication::platformName() == QLatin1String("xcb"))
        shot = screen->grabWindow(0);
    if (shot.isNull()) shot = window->grab();
    if (!shot.save(file, "PNG")) std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}
}  // namespace

CZarvoApp::Options CZarvoApp::parseArguments(const QStringList& arguments) {
    Options o;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const auto value = [&](const QString& name, QString* out) {
            if (a == name) {
                if (i + 1 >= arguments.size()) {
                    o.error = name + QStringLiteral(" needs a value");
                    return true;
                }
                *out = arguments[++i];
                return true;
            }
            if (a.startsWith(name + QLatin1Char('='))) {
                *out = a.mid(name.size() + 1);
                return true;
            }
            return false;
        };
        QString delay;
        if (value(QStringLiteral("--home"), &o.home)) continue;
        if (a == QStringLiteral("--simulated-host")) {
            o.simulatedHost = true;
            continue;
        }
        if (a.startsWith(QStringLiteral("--simulated-host="))) {
            o.simulatedHost = true;
            o.simulatedState = a.mid(17);
            continue;
        }
        if (value(QStringLiteral("--screenshot"), &o.screenshot)) continue;
        if (value(QStringLiteral("--screenshot-command"), &o.screenshotCommand)) continue;
        if (value(QStringLiteral("--screenshot-delay"), &delay)) {
            bool ok = false;
            o.screenshotDelayMs = delay.toInt(&ok);
            if (!ok || o.screenshotDelayMs < 0) o.error = QStringLiteral("bad --screenshot-delay");
            continue;
        }
        // Qt's own options (-platform, -style ...) were taken out by QApplication already.
        o.error = QStringLiteral("unknown option: ") + a;
    }
    return o;
}

int CZarvoApp::InitInstance() {
    QCoreApplication::setOrganizationName(QStringLiteral("Lumaro"));
    QCoreApplication::setApplicationName(QStringLiteral("Zarvo"));

    const Options options = parseArguments(QCoreApplication::arguments());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\nusage: zarvo [--home DIR] [--simulated-host[=STATE.json]]\n",
                     qPrintable(options.error));
        return 2;
    }

    QFont font(QStringList{QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("宋体"),
                           QStringLiteral("SimSun")},
               9);
    QApplication::setFont(font);

    const QString folder =
        resolveProgramFolder(options.home, QCoreApplication::applicationDirPath());

    IniSettings settings;
    QtPrompter prompter;
    QtFilePicker files;
    ListLogSink log;
    RealClock clock;
    QtAudioPlayer player(prompter);

    std::unique_ptr<EmulatedHost> simulated;
    std::unique_ptr<HidapiBackend> hidapi;
    QString statePath;
    if (options.simulatedHost) {
        simulated = std::make_unique<EmulatedHost>(clock);
        statePath = options.simulatedState.isEmpty() ? EmulatedHost::defaultStatePath(folder)
                                                     : options.simulatedState;
        QString error;
        if (!simulated->loadState(statePath, &error))
            std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(statePath), qPrintable(error));
    } else {
        hidapi = std::make_unique<HidapiBackend>();
    }
    HidBackend& hid = simulated ? static_cast<HidBackend&>(*simulated) : *hidapi;

    int result = 0;
    {
        Workspace ws(Workspace::Ports{settings, prompter, log, clock, files, player, hid}, folder);
        CZarvoDlg dlg(ws, CZarvoDlg::Attachments{&log, &prompter, &files});
        QObject::connect(&dlg, &QDialog::finished, qApp, &QCoreApplication::quit);

        if (!options.screenshot.isEmpty()) {
            const QString command = options.screenshotCommand;
            if (!command.isEmpty()) {
                // After the presence search has found a simulated host.
                QTimer::singleShot(1300, &dlg, [&dlg, &ws, command] {
                    if (command.startsWith(QStringLiteral("open:"))) {
                        OpenFile(ws, command.mid(5));
                    } else if (command == QStringLiteral("testarea")) {
                        sendKey(&dlg, Qt::Key_Control, Qt::ControlModifier);
                        sendKey(&dlg, Qt::Key_Control, Qt::ControlModifier);
                        sendKey(&dlg, Qt::Key_P, Qt::ControlModifier);
                    } else if (QAction* a = dlg.action(command.toInt())) {
                        a->trigger();
                    }
                });
            }
            const QString file = options.screenshot;
            QTimer::singleShot(options.screenshotDelayMs, &dlg, [&dlg, file] {
                saveScreenshot(&dlg, file);
                QCoreApplication::quit();
            });
        }

        dlg.show();
        result = QApplication::exec();
        dlg.hide();
    }

    if (simulated) {
        QString error;
        if (!simulated->saveState(statePath, &error))
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(statePath), qPrintable(error));
    }
    return result;
}

}  // namespace zarvo
