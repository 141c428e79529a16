// The main window come alive: hover polling over the real window, the quick-settings
// panels on the ghost roster, and the first-start presentation with the sound player.
#include "platform/cursor.h"
#include "support/main_window_fixture.h"
#include "support/program_folder_override.h"
#include "widgets/image_control.h"
#include "windows/ghost/fm_ghost.h"
#include "windows/help/fm_help.h"
#include "windows/main/fm_main.h"
#include "windows/main/quick_panel_widgets.h"
#include "windows/main/start_face.h"
#include "windows/sound/fm_sound.h"
#include "windows/splash/fm_logo.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// Drives the real TfmMain set up by MainWindowFixture; HoverAt sets the cursor through
// OverrideCursorPos and does not move the real pointer.
class MainWindowLive : public MainWindowFixture {
protected:
    void ShowMain()
    {
        fmMain->Show();
        fmMain->activateWindow();
        // An ASSERT in this void helper ends only the helper, so the calling test continues if
        // activation times out.
        ASSERT_TRUE(QTest::qWaitForWindowActive(fmMain));
    }
    // One polling tick with the cursor at `at` in the window.
    void HoverAt(QPoint at)
    {
        // Adding the window position turns the window-relative point into the screen position the
        // tick reads.
        OverrideCursorPos(fmMain->pos() + at);
        fmMain->MainHoverTick();
    }
    QLabel* Label(const QString& name) { return fmMain->findChild<QLabel*>(name); }
    // Runs presentation steps until it ends (or `limit` steps).
    void RunPresentation(int limit = 2000)
    {
        // Stops as soon as the timer is inactive; `limit` bounds the number of steps if it stays
        // active.
        for (int i = 0; i < limit && fmMain->Timer_Presentation->isActive(); ++i)
            fmMain->Timer_PresentationTimer();
    }
};

QString U(const char* text) { return QString::fromUtf8(text); }
}  // namespace

TEST_F(MainWindowLive, HoveringAGhostOpensItsPanelWhoseArrowsStepTheRoster)
{
    ShowMain();
    // (226, 153) is just inside ghost picture 2's box, so panel 2 opens and panel 1 stays shut.
    HoverAt({226, 153});
    EXPECT_TRUE(fmMain->Panel_Ghost_2->isVisible());
    EXPECT_FALSE(fmMain->Panel_Ghost_1->isVisible());

    // Roster index 2 belongs to panel 2. Stepping its specialty up to 1 names the row Doorman and
    // moves picture 2 from index 10 to 11.
    QTest::mouseClick(Label("Lbl_Ghost_2_Special_Up"), Qt::LeftButton);
    EXPECT_EQ(fmGhost->Roster.Ghosts[2].Special, 1);
    EXPECT_EQ(Label("Lbl_Ghost_2_Special_Nastr")->text(), "Doorman");
    EXPECT_EQ(fmMain->Img_Ghost_2->ImageIndex(), 11);
    // Stepping the regime down gives 5 and leaves the ghost switched on; the tooltip is the line
    // for that regime.
    QTest::mouseClick(Label("Lbl_Ghost_2_Regime_Down"), Qt::LeftButton);
    EXPECT_EQ(fmGhost->Roster.Ghosts[2].Regime, 5);
    EXPECT_TRUE(fmGhost->Roster.Ghosts[2].ON);
    EXPECT_EQ(Label("Lbl_Ghost_2_Regime_Nastr")->toolTip(), U("Ghost’s working time:\n\rThe ghost appears randomly"));

    HoverAt({226 + 8 + 1, 153 + 28});  // the panel's first arrow, inside the picture's box
    EXPECT_TRUE(fmMain->Panel_Ghost_2->isVisible());
    EXPECT_EQ(LabelColour(Label("Lbl_Ghost_2_Special_Down")), 0x0000FFu);
    QTest::mouseClick(Label("Lbl_Test_Ghost_2"), Qt::LeftButton);  // plays system sound 1
    EXPECT_EQ(sounds_.played, QList<int>{1});
    // x 225 is picture 2's left edge, which counts as outside, so the panel closes.
    HoverAt({225, 200});
    EXPECT_FALSE(fmMain->Panel_Ghost_2->isVisible());
    // No error message was raised by any step of the test.
    EXPECT_EQ(errors_.messages, QStringList());
}

TEST_F(MainWindowLive, WindowButtonsHideWhileAChildWindowIsOpen)
{
    ShowMain();
    // (10, 580) lies outside every polled control, so close and setting get their idle pictures 7
    // and 9.
    HoverAt({10, 580});
    EXPECT_EQ(fmMain->Sb_Close->ImageIndex(), 7);
    EXPECT_EQ(fmMain->Sb_Setting->ImageIndex(), 9);
    fmMain->SubFormOpen = true;
    HoverAt({736, 13});
    for (QWidget* button : {fmMain->Sb_Close, fmMain->Sb_Min, fmMain->Sb_Help, fmMain->Sb_Internet})
        EXPECT_FALSE(button->isVisible()) << button->objectName().toStdString();
    EXPECT_TRUE(fmMain->Sb_Setting->isVisible());
    // While the child window is open, close keeps 7 even with the cursor on it; only after
    // SubFormOpen clears does it show the hovered 6.
    EXPECT_EQ(fmMain->Sb_Close->ImageIndex(), 7);
    fmMain->SubFormOpen = false;
    HoverAt({736, 13});
    EXPECT_TRUE(fmMain->Sb_Close->isVisible());
    EXPECT_EQ(fmMain->Sb_Close->ImageIndex(), 6);
}

TEST_F(MainWindowLive, StartFaceFollowsLanguageHoverAndPress)
{
    ShowMain();
    const TBitmapList& yellow = fmMain->BitmapList_Yellow;
    struct Case {
        qint32 languare;
        QPoint at;
        bool pressed;
        int face;
    };
    const Case cases[] = {{0, {10, 580}, false, 15}, {0, {400, 340}, false, 16}, {0, {400, 340}, true, 17},
                          {1, {400, 340}, true, 35}, {1, {400, 340}, false, 34}, {1, {10, 580}, false, 33}};
    for (const Case& c : cases) {
        fmLogo->Languare = c.languare;
        fmMain->StartPressed = c.pressed;
        HoverAt(c.at);
        EXPECT_EQ(fmMain->StartFaceIndex, c.face);
        // Compares the whole face image with the yellow picture in the same format, so the check
        // covers every pixel and not just the stored index.
        EXPECT_EQ(*ButtonFace, yellow.At(c.face)->toImage().convertToFormat(ButtonFace->format())) << c.face;
    }
    EXPECT_EQ(fmMain->Sb_Attraction_Show->ImageIndex(), 33);  // the control's own picture stays
    auto* overlay = fmMain->Sb_Attraction_Show->findChild<TStartFace*>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 164, 50));
}

// Showing clamps out-of-range rows: regime -7 becomes 5 and switches the ghost on, specialty 1000
// becomes 0, Nrav_1 3 becomes 0, and regime 0 switches ghost 7 off.
TEST_F(MainWindowLive, EveryShowNormalisesTheRowsAndTheLanguageSwitchRefreshesTheFirstFour)
{
    auto& g = fmGhost->Roster.Ghosts;
    g[1].Regime = -7;
    g[1].ON = false;
    g[2].Special = 1000;
    g[6].Nrav_1 = 3;
    g[7].Regime = 0;
    g[7].ON = true;
    ShowMain();
    EXPECT_EQ(g[1].Regime, 5);
    EXPECT_TRUE(g[1].ON);
    EXPECT_EQ(g[2].Special, 0);
    EXPECT_EQ(fmMain->Img_Ghost_2->ImageIndex(), 10);
    EXPECT_EQ(g[6].Nrav_1, 0);
    EXPECT_FALSE(g[7].ON);
    EXPECT_EQ(Label("Lbl_Ghost_5_Special_Nastr")->text(), "Occasionally");

    g[5].Special = 4;
    fmMain->ShowGhostSpecial(5);
    EXPECT_EQ(Label("Lbl_Ghost_5_Special_Nastr")->text(), "Postman");
    g[1].Special = 4;
    // The language click rewrites the row texts of panels 1 to 4 at once, in Russian.
    fmMain->Lbl_LangClick();
    EXPECT_EQ(Label("Lbl_Ghost_1_Special_Nastr")->text(), U("Почтальон"));
    EXPECT_EQ(Label("Lbl_Ghost_1_Regime_Nastr")->text(), U("Случайно"));
    EXPECT_EQ(Label("Lbl_Ghost_5_Special_Nastr")->text(), "Postman");  // ghosts 5..8 wait for the next show
    fmMain->hide();
    ShowMain();
    EXPECT_EQ(Label("Lbl_Ghost_5_Special_Nastr")->text(), U("Почтальон"));
}

// The show clears Premier and starts the presentation, which hides Start and all four ghost
// pictures until it ends.
TEST_F(MainWindowLive, FirstStartPlaysThePresentationAndHandsTheWindowBack)
{
    fmLogo->Premier = true;
    ShowMain();
    EXPECT_FALSE(fmLogo->Premier);
    EXPECT_TRUE(fmMain->Timer_Presentation->isActive());
    EXPECT_FALSE(fmMain->Sb_Attraction_Show->isVisible());
    for (QWidget* picture : {fmMain->Img_Ghost_1, fmMain->Img_Ghost_2, fmMain->Img_Ghost_3, fmMain->Img_Ghost_4})
        EXPECT_FALSE(picture->isVisible());

    HoverAt({226, 153});  // no panel during the presentation
    EXPECT_FALSE(fmMain->Panel_Ghost_2->isVisible());
    for (int i = 0; i < 100; ++i)
        fmMain->Timer_PresentationTimer();
    EXPECT_TRUE(fmMain->Lbl1->isVisible());
    EXPECT_EQ(fmMain->Lbl1->text(), "Now ghosts live in your house!");
    EXPECT_EQ(fmMain->Lbl1->pos(), QPoint(45, 100));

    fmMain->Sb_PresentationClick();  // restarts from the beginning
    EXPECT_EQ(fmMain->PresentationTick, 0);
    EXPECT_FALSE(fmMain->Lbl1->isVisible());
    RunPresentation();
    // Each of the fixture's four waves plays once, in order, over the whole run.
    EXPECT_EQ(sounds_.played, (QList<int>{0, 1, 2, 3}));
    EXPECT_FALSE(fmMain->Timer_Presentation->isActive());
    EXPECT_TRUE(fmMain->Sb_Attraction_Show->isVisible());
    EXPECT_TRUE(fmMain->Sb_Setting->isVisible());
    EXPECT_FALSE(fmMain->Lbl1->isVisible());
    EXPECT_FALSE(fmMain->Lbl2->isVisible());
    const TImageControl* pictures[] = {fmMain->Img_Ghost_1, fmMain->Img_Ghost_2, fmMain->Img_Ghost_3,
                                       fmMain->Img_Ghost_4};
    // Ghost n ends on picture 11n - 10: 1, 12, 23 and 34.
    const int expected[] = {1, 12, 23, 34};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(pictures[i]->isVisible());
        EXPECT_EQ(pictures[i]->ImageIndex(), expected[i]);
    }
    HoverAt({226, 153});
    EXPECT_TRUE(fmMain->Panel_Ghost_2->isVisible());
}

TEST_F(MainWindowLive, PresentationWithoutAFullSystemLibraryEndsQuietly)
{
    // The real sound player, with a program folder that holds no system library.
    {
        QTemporaryDir folder;
        ProgramFolderOverride programFolder(folder.path() + QLatin1Char('/'));
        // Inside this block the window runs without the fixture's sounds and with an empty
        // temporary program folder; the folder and the override end with the block.
        fmMain->Sounds = nullptr;
        fmLogo->Premier = true;
        ShowMain();
        RunPresentation();
        EXPECT_FALSE(fmMain->Timer_Presentation->isActive());
        EXPECT_EQ(errors_.messages, QStringList());
    }

    sounds_.waves = 2;  // a library of two waves: those two play
    fmMain->Sounds = &sounds_;
    fmMain->Sb_PresentationClick();
    RunPresentation();
    EXPECT_EQ(sounds_.played, (QList<int>{0, 1}));
    EXPECT_TRUE(fmMain->Sb_Attraction_Show->isVisible());
}
