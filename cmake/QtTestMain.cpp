// Entry point of every Qt test program: one QApplication for all tests. Without a
// platform chosen by the caller the tests run offscreen, so they need no display;
// QT_QPA_PLATFORM=xcb shows the windows on a real display.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
