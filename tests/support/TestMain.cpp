#include <QGuiApplication>

#include <gtest/gtest.h>

// Every suite gets a QGuiApplication (offscreen), so models, timers and GBK codecs work.
// Suites that need widgets create their own QApplication-based main instead.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
