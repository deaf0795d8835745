#include "app/CZarvoApp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zarvo::CZarvoApp zarvoApp;
    return zarvoApp.InitInstance();
}
