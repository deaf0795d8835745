#pragma once

#include <QCoreApplication>

#include <memory>

namespace zarvo::cli {

// The application object of zarvo-cli. A PDF (the site sheet) needs a QGuiApplication: for the
// command "sheet" it is one on the offscreen platform, which needs no display, when Qt's
// offscreen platform plugin is installed. Every other command, and "sheet" without the plugin
// (it then refuses with a message), gets a QCoreApplication.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv);

// Whether Qt's offscreen platform plugin is installed where Qt looks for plugins.
bool offscreenPlatformAvailable();

}  // namespace zarvo::cli
