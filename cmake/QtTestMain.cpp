// Entry point of every Qt test program: one QApplication for all tests. Without a
// platform chosen by the caller the tests run offscreen, so they need no display;
// QT_QPA_PLATFORM=xcb shows the windows on a real display. The tests see only the fonts
// that the project installs (testsupport/TestFonts.conf), so that the other fonts of a
// machine change no result; a test that runs again under other fonts of the project names
// their file in VRK_TEST_FONTCONFIG.
#include "TestPaths.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray fonts = qgetenv("VRK_TEST_FONTCONFIG");
    qputenv("FONTCONFIG_FILE", fonts.isEmpty() ? QByteArray(VRK_SOURCE_DIR) + "/testsupport/TestFonts.conf" : fonts);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
