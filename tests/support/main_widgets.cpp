// Entry point of the test programs for widgets, windows and the whole program: a
// QApplication on the offscreen platform (unless a test program runs under a real X
// server), then GoogleTest.
#include <gtest/gtest.h>
#include <QApplication>

#include "app/program.h"

int main(int argc, char** argv)
{
    // Off screen, the screen is as large as the X server's of the tests under Xvfb, so
    // that every window fits where the program places it.
    if (qEnvironmentVariableIsEmpty("TARQUELL_TEST_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TARQUELL_SOURCE_DIR "/tests/support/offscreen_screen.json");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    InstallFontSubstitutes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
