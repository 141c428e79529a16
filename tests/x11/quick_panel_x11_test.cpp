// A ghost's quick-settings panel open over the main window on a real X server, saved as
// a screenshot into the build tree's screenshots folder.
#include "platform/cursor.h"
#include "support/event_wait.h"
#include "support/main_window_fixture.h"
#include "support/screenshots.h"
#include "windows/ghost/fm_ghost.h"
#include "windows/main/fm_main.h"

#include <gtest/gtest.h>
#include <QTest>

namespace {
class QuickPanelX11 : public MainWindowFixture {};
}  // namespace

TEST_F(QuickPanelX11, PanelOpensUnderTheCursorOverTheGhostPicture)
{
    fmGhost->Roster.Ghosts[2].Special = 2;
    fmGhost->Roster.Ghosts[2].Regime = 2;
    fmMain->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fmMain));

    // The polling reads the cursor every 100 ms; put it over ghost 2's picture.
    const QPoint origin = fmMain->geometry().topLeft();
    OverrideCursorPos(origin + QPoint(280, 200));
    Settle(500);
    EXPECT_TRUE(fmMain->Panel_Ghost_2->isVisible());

    const QImage screen = GrabScreen();
    EXPECT_TRUE(screen.copy(fmMain->geometry()).save(ScreenshotPath("main_quick_panel.png")));
    // The panel's own colour (0x2EADFB) shows between its rows and its "Test" label.
    EXPECT_EQ(QColor(screen.pixel(origin + QPoint(225 + 60, 152 + 100))), QColor(0xFB, 0xAD, 0x2E));
}
