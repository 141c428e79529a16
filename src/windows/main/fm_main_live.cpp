// The main window's living parts: the layout at every show, the 100-ms hover polling and
// the first-start presentation, on the window's own controls.
#include "platform/cursor.h"
#include "platform/guard.h"
#include "widgets/click_label.h"
#include "widgets/image_control.h"
#include "windows/help/fm_help.h"
#include "windows/main/fm_main.h"
#include "windows/main/main_hover.h"
#include "windows/main/presentation_stage.h"
#include "windows/main/start_face.h"
#include "windows/main/system_sounds.h"
#include "windows/splash/fm_logo.h"

#include <QLabel>
#include <QTimer>

namespace {

// Returns true only when the close and settings buttons, Panel_Setting, the Start control, both
// presentation lines and each of the four ghost pictures with its quick panel exist. Sb_Min,
// Sb_Help, Sb_Internet, Lbl_Lang and the panel labels are not required. Each entry point below
// skips its work without them.
bool Complete(const MainControls& c)
{
    bool complete = c.Sb_Close && c.Sb_Setting && c.Panel_Setting && c.Sb_Attraction_Show && c.Lbl1 && c.Lbl2;
    for (size_t i = 0; i < c.Img_Ghost.size(); ++i)
        complete = complete && c.Img_Ghost[i] && c.Panel_Ghost[i];
    return complete;
}

}  // namespace

void TfmMain::BuildLivingParts() { BuildQuickPanels(); }

const MainControls& TfmMain::LivingControls()
{
    MainControls& c = living_;
    // The pointers are copied only on the first call, with c.window as the marker. Any field that
    // is still null at that call stays null here, because it is never read again.
    if (!c.window) {
        c.window = this;
        c.Sb_Close = Sb_Close;
        c.Sb_Setting = Sb_Setting;
        c.Sb_Min = Sb_Min;
        c.Sb_Help = Sb_Help;
        c.Sb_Internet = Sb_Internet;
        c.Panel_Setting = Panel_Setting;
        c.Lbl_Lang = Lbl_Lang;
        c.Img_Ghost = {Img_Ghost_1, Img_Ghost_2, Img_Ghost_3, Img_Ghost_4};
        c.Panel_Ghost = {Panel_Ghost_1, Panel_Ghost_2, Panel_Ghost_3, Panel_Ghost_4};
        FindPanelLabels(c);
        c.Sb_Attraction_Show = Sb_Attraction_Show;
        c.Lbl1 = Lbl1;
        c.Lbl2 = Lbl2;
        c.Timer_Presentation = Timer_Presentation;
        c.BitmapList_Yellow = &BitmapList_Yellow;
    }
    // ButtonFace is a global, so it is read again on every call and can appear after the controls
    // were gathered.
    c.ButtonFace = ButtonFace;  // made by the create handler
    // The overlay is made once, and only when both the Start control and ButtonFace exist.
    // Recording the drawn index in startFaceDrawn_ stops the first hover tick from drawing the
    // same face again.
    if (c.Sb_Attraction_Show && !c.StartFace && ButtonFace) {
        // The face is shown by an overlay on the Start control, made on first use.
        DrawStartFace(*ButtonFace, BitmapList_Yellow, StartFaceIndex);
        startFaceDrawn_ = StartFaceIndex;
        c.StartFace = new TStartFace(c.Sb_Attraction_Show, ButtonFace);
    }
    return c;
}

void TfmMain::LayoutMainWindow()
{
    const MainControls& c = LivingControls();
    if (Complete(c))
        ::LayoutMainWindow(c);
}

void TfmMain::Timer_WorkTimer() { MainHoverTick(); }

void TfmMain::MainHoverTick()
{
    const MainControls& c = LivingControls();
    if (!Complete(c))
        return;
    // The tick works on this copy, and the chosen and drawn faces are written back after it. With
    // no fmLogo the language is 0, which makes the idle face 15.
    MainHoverState state{SubFormOpen, StartPressed, fmLogo ? fmLogo->Languare : 0, StartFaceIndex, startFaceDrawn_};
    ::MainHoverTick(c, CursorPos(), state);
    StartFaceIndex = state.startFaceIndex;
    startFaceDrawn_ = state.drawnStartFace;
}

namespace {
// The presentation's sounds come from the system library of the window's sound player.
MainPresentationStage StageOf(const MainControls& c)
{
    // A fresh stage is built on each click and each step. The lambdas reach the player through
    // fmMain when they are called rather than holding this.
    return MainPresentationStage(
        c, [] { return fmMain->SystemSoundPlayer().SystemWaveCount(); },
        [](int wave) { fmMain->SystemSoundPlayer().PlaySystemSound(wave); });
}
}  // namespace

void TfmMain::Sb_PresentationClick()
{
    const MainControls& c = LivingControls();
    if (!Complete(c))
        return;
    MainPresentationStage stage = StageOf(c);
    // PresentationTick is passed by reference, so StartPresentation resets the counter that the
    // timer steps then advance.
    StartPresentation(PresentationTick, stage);
}

void TfmMain::Timer_PresentationTimer()
{
    const MainControls& c = LivingControls();
    if (!Complete(c))
        return;
    MainPresentationStage stage = StageOf(c);
    // The language and help texts are read at each 20-ms step, together with the counter that
    // PresentationStep moves on.
    PresentationStep(PresentationTick, fmLogo->Languare, fmHelp->Texts, stage);
}
