#include "app/CZarvoApp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // Before the QApplication: --help, --version and a mistake need no display.
    const zarvo::CZarvoApp::Options options = zarvo::CZarvoApp::parseArguments(arguments);
    if (options.action != zarvo::CZarvoApp::Options::Action::Run)
        return zarvo::CZarvoApp::answerWithoutWindow(options);

    QApplication app(argc, argv);
    zarvo::CZarvoApp zarvoApp;
    return zarvoApp.InitInstance(options);
}
