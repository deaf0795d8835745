/*
 * Hands the command line to CZarvoApp::run() and returns its status.
 */
#include "app/CZarvoApp.h"

int main(int argc, char** argv) {
    return zarvo::CZarvoApp::run(argc, argv);
}
