/*
 * Tests ComputeHoverLooks and ChooseStartFace as pure functions on HoverInput values, with no
 * widgets involved. Layout builds an input that matches the main window's layout shown at (100,
 * 50), with every ghost picture and Start visible and the cursor at a window-relative point; each
 * test then changes single fields. Hovered turns the resulting HoverLooks into a space-separated
 * list of words, so one string comparison covers close, setting, Start, panels, test labels,
 * arrows and the language label.
 */
#include "windows/main/main_layout.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <climits>

using namespace MainLayout;

namespace {

// The window's screen position; the cursor and window in every input are offset by it, so case
// points read as window-relative.
const QPoint kWindow{100, 50};

// The main window as its layout places the polled controls, shown at kWindow, with the
// cursor at `at` (relative to the window).
HoverInput Layout(QPoint at)
{
    HoverInput in;
    in.cursor = kWindow + at;
    in.window = kWindow;
    in.windowVisible = true;
    in.startVisible = true;
    in.startBox = {316, 318, 164, 50};
    in.closeBox = kCloseBox;
    in.settingBox = kSettingBox;
    for (int n = 1; n <= kGhostPictures; ++n) {
        const size_t i = size_t(n - 1);
        in.ghostBoxes[i] = GhostPictureBox(n);
        in.ghostVisible[i] = true;
        in.panelBoxes[i] = GhostPictureBox(n);
        // Panel boxes equal the picture boxes, and test and arrow boxes are relative to their
        // panel: ghost 2's box starts at (225, 152), so its test label starts at (311, 256).
        in.testBoxes[i] = {86, 104, 30, 14};
        for (size_t a = 0; a < kArrowsPerPanel; ++a)
            in.arrowBoxes[i][a] = {a % 2 == 0 ? 8 : 104, 28 + 16 * int(a / 2), 10, 16};
    }
    // The panel is a top-left point only; the language label's box is relative to it, giving a
    // corner at (646, 371).
    in.settingPanel = {638, 368};
    in.langBox = {8, 3, 60, 14};
    return in;
}

// The controls the looks show as hovered, as words.
QString Hovered(const HoverLooks& looks)
{
    QStringList words;
    // Close and setting count as hovered only when the looks ask for pictures to be set at all,
    // since with setButtonPictures false the old pictures stay.
    if (looks.setButtonPictures && looks.closePicture == kCloseHovered)
        words << "close";
    if (looks.setButtonPictures && looks.settingPicture == kSettingHovered)
        words << "setting";
    // 16 and 34 are the hovered faces for languages 0 and 1.
    if (looks.startFace == 16 || looks.startFace == 34)
        words << "start";
    for (size_t i = 0; i < kGhostPictures; ++i) {
        if (looks.panelVisible[i])
            words << QStringLiteral("panel%1").arg(i + 1);
        if (looks.testColours[i] == kHoveredText)
            words << QStringLiteral("test%1").arg(i + 1);
        for (size_t a = 0; a < kArrowsPerPanel; ++a)
            if (looks.arrowColours[i][a] == kHoveredText)
                words << QStringLiteral("arrow%1.%2").arg(i + 1).arg(a);
    }
    // The language label counts only when it is both blue and under a hand cursor.
    if (looks.langColour == kHoveredText && looks.langHandCursor)
        words << "lang";
    return words.join(' ');
}

}  // namespace

// A point is inside a box when it lies right of the left edge and below the top edge, up to the
// box's last pixel. For ghost 1 at (45, 152) and 120 wide, x 45 and x 165 are out while x 46 and x
// 164 are in; the same holds for close, setting and Start.
TEST(MainHover, EdgesAreOutsideAndOnePixelInIsInside)
{
    struct Case {
        QPoint at;
        const char* hovered;
    };
    const Case cases[] = {
        {{45, 200}, ""},  // left edge of ghost picture 1
        {{46, 153}, "panel1"},
        {{46, 152}, ""},   // top edge
        {{165, 200}, ""},  // right edge: 45 + 120
        {{164, 271}, "panel1"},
        {{164, 272}, ""},  // bottom edge
        {{226, 153}, "panel2"},
        {{421, 271}, "panel3"},
        {{734, 200}, "panel4"},
        {{735, 200}, ""},
        {{54, 181}, "panel1 arrow1.0"},   // "<" of the specialty row
        {{53, 181}, "panel1"},            // on the arrow's left edge
        {{720, 230}, "panel4 arrow4.7"},  // ">" of the volume row
        {{312, 257}, "panel2 test2"},     // "Test" of ghost 2
        {{736, 13}, "close"},
        {{735, 13}, ""},
        {{784, 61}, "close"},
        {{785, 30}, ""},
        {{760, 62}, ""},
        {{736, 360}, "setting"},
        {{784, 408}, "setting"},
        {{760, 409}, ""},
        {{317, 319}, "start"},
        {{316, 340}, ""},
        {{479, 367}, "start"},
        {{480, 340}, ""},
        {{400, 368}, ""},
        {{647, 372}, "lang"},  // Panel_Setting's visibility is not tested
        {{646, 372}, ""},
        {{10, 10}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hovered(ComputeHoverLooks(Layout(c.at))), QString::fromLatin1(c.hovered))
            << c.at.x() << "," << c.at.y();
}

TEST(MainHover, ChildWindowHidesTheWindowButtonsButNotTheRest)
{
    HoverInput in = Layout({736, 13});
    in.subFormOpen = true;
    HoverLooks looks = ComputeHoverLooks(in);
    EXPECT_FALSE(looks.windowButtonsVisible);
    EXPECT_FALSE(looks.setButtonPictures);  // Sb_Close keeps the picture it had

    // Other windows lying over the main window do not matter: the panels still follow.
    in.cursor = kWindow + QPoint(46, 153);
    looks = ComputeHoverLooks(in);
    EXPECT_EQ(Hovered(looks), "panel1");

    in.subFormOpen = false;
    looks = ComputeHoverLooks(in);
    EXPECT_TRUE(looks.windowButtonsVisible);
    EXPECT_TRUE(looks.setButtonPictures);
    EXPECT_EQ(looks.closePicture, kCloseIdle);
    EXPECT_EQ(looks.settingPicture, kSettingIdle);
}

// A hidden window hovers nothing, so an open panel closes and close shows its idle picture. The
// Start face is still chosen and drawn: 15, the idle face for language 0.
TEST(MainHover, HiddenWindowHoversNothingButStillDrawsTheFace)
{
    HoverInput in = Layout({46, 153});
    in.windowVisible = false;
    in.panelVisible = {true, false, false, false};
    HoverLooks looks = ComputeHoverLooks(in);
    EXPECT_EQ(Hovered(looks), "");
    EXPECT_TRUE(looks.windowButtonsVisible);
    EXPECT_TRUE(looks.drawStartFace);
    EXPECT_EQ(looks.startFace, 15);
    EXPECT_EQ(looks.langColour, kIdleLangText);

    in = Layout({736, 13});
    in.windowVisible = false;
    EXPECT_EQ(ComputeHoverLooks(in).closePicture, kCloseIdle);
}

// An open panel closes when its ghost picture is hidden, even with the cursor inside its box.
TEST(MainHover, HiddenGhostPictureOpensNoPanel)
{
    HoverInput in = Layout({46, 153});
    in.ghostVisible[0] = false;
    in.panelVisible[0] = true;
    EXPECT_FALSE(ComputeHoverLooks(in).panelVisible[0]);
}

// The given face 34 stays, because drawing the face is skipped while the presentation runs. The
// panels keep the given visibility, so panel 2 stays open and panel 1 stays shut under the cursor.
TEST(MainHover, DuringThePresentationStartIsHiddenAndPanelsStayAsTheyAre)
{
    HoverInput in = Layout({54, 181});  // over ghost 1 and its first arrow
    in.presentationRunning = true;
    in.startVisible = false;
    in.startFace = 34;
    in.panelVisible = {false, true, false, false};
    const HoverLooks looks = ComputeHoverLooks(in);
    EXPECT_TRUE(looks.hideStart);
    EXPECT_FALSE(looks.drawStartFace);
    EXPECT_EQ(looks.startFace, 34);
    EXPECT_EQ(looks.panelVisible, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_EQ(looks.arrowColours[0][0], kIdleArrowText);  // its panel is hidden

    // The presentation's last step shows Start again: the panels follow at the next tick.
    in.presentationRunning = false;
    in.startVisible = true;
    EXPECT_EQ(Hovered(ComputeHoverLooks(in)), "panel1 arrow1.0");
}

// A press counts only while hovered, so a press off the control gives the idle face. Languages
// other than 0 and 1, including -1 and INT_MAX, return `previous` unchanged.
TEST(MainHover, StartFaceByLanguageHoverAndPress)
{
    struct Case {
        qint32 languare;
        bool hovered, pressed;
        int previous, face;
    };
    const Case cases[] = {
        {0, false, false, 0, 15}, {0, true, false, 15, 16},   {0, true, true, 16, 17},        {0, false, true, 17, 15},
        {1, false, false, 0, 33}, {1, true, false, 33, 34},   {1, true, true, 34, 35},        {1, false, true, 35, 33},
        {7, true, true, 0, 0},    {-1, false, false, 16, 16}, {INT_MAX, true, false, 34, 34},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseStartFace(c.languare, c.hovered, c.pressed, c.previous), c.face)
            << c.languare << " " << c.hovered << " " << c.pressed;

    // Held down over the control, dragged off and back, released.
    HoverInput in = Layout({400, 340});
    in.startPressed = true;
    HoverLooks looks = ComputeHoverLooks(in);
    EXPECT_EQ(looks.startFace, 17);
    EXPECT_TRUE(looks.drawStartFace);
    // The computed face is fed back as the previous one, so later inputs build on it.
    in.startFace = looks.startFace;
    in.cursor = kWindow + QPoint(400, 400);
    EXPECT_EQ(ComputeHoverLooks(in).startFace, 15);
    in.cursor = kWindow + QPoint(400, 340);
    in.languare = 1;
    EXPECT_EQ(ComputeHoverLooks(in).startFace, 35);
    in.startPressed = false;
    EXPECT_EQ(ComputeHoverLooks(in).startFace, 34);
}
