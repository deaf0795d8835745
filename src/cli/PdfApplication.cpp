/*
 * Picks the kind of application object from the command line, before any such object exists.
 */
#include "cli/PdfApplication.h"

#include "cli/CliApp.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>

namespace zarvo::cli {

bool offscreenPlatformAvailable() {
    // The folders are put together by hand: those of QT_PLUGIN_PATH first, then Qt's own. With
    // "/a:/b", /a/platforms is looked at first.
    QStringList folders = QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH"))
                              .split(QDir::listSeparator(), Qt::SkipEmptyParts);
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString& folder : folders) {
        if (QFileInfo::exists(folder + QStringLiteral("/platforms/libqoffscreen.so"))) return true;
    }
    return false;
}

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (CliApp::commandOf(args) == QStringLiteral("sheet") && offscreenPlatformAvailable()) {
        // Whatever display there is: the sheet is drawn into a file, never shown.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace zarvo::cli
