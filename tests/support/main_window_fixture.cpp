/*
 * Before each test, creates every program window, gives the main window the recording sounds and
 * skips its splash; afterwards, clears the cursor, desktop and tray overrides, then destroys them.
 */
#include "support/main_window_fixture.h"

#include "platform/cursor.h"
#include "platform/tray.h"
#include "widgets/window_placement.h"
#include "windows/main/fm_main.h"
#include "windows/splash/fm_logo.h"

void MainWindowFixture::SetUp()
{
    windows_.CreateAll();
    fmMain->Sounds = &sounds_;
    fmMain->LogoShown = true;  // the splash has its own tests
    fmLogo->Premier = false;
}

void MainWindowFixture::TearDown()
{
    OverrideCursorPos(std::nullopt);
    OverrideVirtualDesktopWidth(0);
    OverrideSystemTrayAvailable(std::nullopt);
    fmMain->hide();
    windows_.DestroyAll();
}
