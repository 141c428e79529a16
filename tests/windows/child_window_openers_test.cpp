#include "support/child_windows.h"
#include "widgets/window_placement.h"
#include "windows/ghost/fm_ghost.h"
#include "windows/settings/fm_nastr.h"
#include "windows/sound/fm_sound.h"

#include <gtest/gtest.h>

// The main window's openers show each child window modally; the window marks itself open
// while shown. The ghost and program settings windows sit over the main window's body
// (6, 55 from its corner, 790 x 520); the sound window opens at the screen's top left in
// its own size.
TEST(ChildWindowOpeners, EachOpensModallyPlacedAndMarkedOpenWhileShown)
{
    ChildWindows program;
    program.UseLanguage(0);
    struct Case {
        const char* name;
        void (TfmMain::*open)();
        TForm* window;
        bool onMainWindow;  // else at the screen's top left in its own size
    };
    const Case cases[] = {{"ghost", &TfmMain::Lbl_GhostClick, fmGhost, true},
                          {"settings", &TfmMain::Lbl_NastrClick, fmNastr, true},
                          {"sound", &TfmMain::Lbl_SoundClick, fmSound, false}};
    for (const Case& c : cases) {
        fmMain->move(3, 200);  // dragged away: the opener brings it back first
        bool seen = false;
        QTimer::singleShot(0, c.window, [&] {
            seen = true;
            EXPECT_TRUE(c.window->isVisible()) << c.name;
            EXPECT_TRUE(c.window->IsModalShowing()) << c.name;
            EXPECT_TRUE(fmMain->SubFormOpen) << c.name;
            EXPECT_EQ(fmMain->pos(), QPoint(CentredLeft(800), 10)) << c.name;
            if (c.onMainWindow)
                EXPECT_EQ(c.window->geometry(), QRect(fmMain->x() + 6, fmMain->y() + 55, 790, 520)) << c.name;
            else
                EXPECT_EQ(c.window->pos(), QPoint(0, 0)) << c.name;
            c.window->close();
        });
        (fmMain->*c.open)();
        EXPECT_TRUE(seen) << c.name;
        EXPECT_FALSE(fmMain->SubFormOpen) << c.name;
        EXPECT_FALSE(c.window->isVisible()) << c.name;
    }

    // While the attraction runs the openers do nothing.
    fmMain->AttractionRunning = true;
    fmMain->Lbl_GhostClick();
    EXPECT_FALSE(fmGhost->isVisible());
    fmMain->AttractionRunning = false;
}
