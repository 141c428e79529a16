// The main window's living parts: the layout at every show, the 100-ms hover polling and
// the first-start presentation, on the controls the window carries by name.
#include "platform/cursor.h"
#include "platform/guard.h"
#include "ui/fm_help.h"
#include "ui/fm_logo.h"
#include "ui/fm_main.h"
#include "ui/image_control.h"
#include "ui/main_hover.h"
#include "ui/presentation_stage.h"
#include "ui/start_face.h"
#include "ui/system_sounds.h"

#include <QLabel>
#include <QTimer>

namespace {

// The search is recursive and returns null when no child has that name or the child is of a
// different type.
template <class Control>
Control* Named(QWidget* window, const char* name)
{
    return window->findChild<Control*>(QLatin1String(name));
}

// Sb_Min, Sb_Help, Sb_Internet and Lbl_Lang may be missing. Every other named control, and all
// four picture-and-panel pairs, must be present.
bool Complete(const MainControls& c)
{
    bool complete = c.Sb_Close && c.Sb_Setting && c.Panel_Setting && c.Sb_Attraction_Show && c.Lbl1 && c.Lbl2;
    for (size_t i = 0; i < c.Img_Ghost.size(); ++i)
        complete = complete && c.Img_Ghost[i] && c.Panel_Ghost[i];
    return complete;
}

}  // namespace

// Called from the constructor. Timer_Presentation is connected here but not started; only
// Timer_Work starts, so hover polling runs for the whole run.
void TfmMain::BuildLivingParts()
{
    BuildQuickPanels();
    connect(Timer_Work, &QTimer::timeout, this, [this] { GuardedCallback([this] { Timer_WorkTimer(); }); });
    connect(Timer_Presentation, &QTimer::timeout, this, [this] { GuardedCallback([this] { Timer_PresentationTimer(); }); });
    Timer_Work->start();
}

// Rebuilt on every call, including each 100 ms tick. Because controls are found by name, ones
// added after construction are picked up on the next tick.
MainControls TfmMain::LivingControls()
{
    MainControls c;
    c.window = this;
    c.Sb_Close = Named<TImageControl>(this, "Sb_Close");
    c.Sb_Setting = Named<TImageControl>(this, "Sb_Setting");
    c.Sb_Min = Named<QWidget>(this, "Sb_Min");
    c.Sb_Help = Named<QWidget>(this, "Sb_Help");
    c.Sb_Internet = Named<QWidget>(this, "Sb_Internet");
    c.Panel_Setting = Named<QWidget>(this, "Panel_Setting");
    c.Lbl_Lang = Named<QLabel>(this, "Lbl_Lang");
    const char* pictures[] = {"Img_Ghost_1", "Img_Ghost_2", "Img_Ghost_3", "Img_Ghost_4"};
    QWidget* panels[] = {Panel_Ghost_1, Panel_Ghost_2, Panel_Ghost_3, Panel_Ghost_4};
    for (size_t i = 0; i < 4; ++i) {
        c.Img_Ghost[i] = Named<TImageControl>(this, pictures[i]);
        c.Panel_Ghost[i] = panels[i];
    }
    c.Sb_Attraction_Show = Named<QWidget>(this, "Sb_Attraction_Show");
    c.Lbl1 = Named<QLabel>(this, "Lbl1");
    c.Lbl2 = Named<QLabel>(this, "Lbl2");
    c.Timer_Presentation = Timer_Presentation;
    c.ButtonFace = ButtonFace;
    c.BitmapList_Yellow = &BitmapList_Yellow;
    // Without a Start control, StartFace stays unset.
    if (c.Sb_Attraction_Show) {
        // The face is shown by an overlay on the Start control, made on first use.
        c.StartFace = c.Sb_Attraction_Show->findChild<TStartFace*>();
        // Before the overlay is made, the face is drawn into ButtonFace from StartFaceIndex. If
        // FormCreate has not yet allocated ButtonFace, no overlay is made.
        if (!c.StartFace && ButtonFace) {
            DrawStartFace(*ButtonFace, BitmapList_Yellow, StartFaceIndex);
            c.StartFace = new TStartFace(c.Sb_Attraction_Show, ButtonFace);
        }
    }
    return c;
}

void TfmMain::LayoutMainWindow()
{
    const MainControls c = LivingControls();
    // With any required control missing, the layout is skipped silently. The two hover and
    // presentation paths do the same.
    if (Complete(c))
        ::LayoutMainWindow(c);
}

void TfmMain::Timer_WorkTimer() { MainHoverTick(); }

void TfmMain::MainHoverTick()
{
    const MainControls c = LivingControls();
    if (!Complete(c))
        return;
    // A missing fmLogo counts as language 0.
    MainHoverState state{SubFormOpen, StartPressed, fmLogo ? fmLogo->Languare : 0, StartFaceIndex};
    ::MainHoverTick(c, CursorPos(), state);
    // Only the face index is copied back from the state. Changes the tick makes to the other
    // fields are not kept.
    StartFaceIndex = state.startFaceIndex;
}

namespace {
// The presentation's sounds come from the system library of the window's sound player.
MainPresentationStage StageOf(const MainControls& c)
{
    // The two callbacks reach the player through the global fmMain, not through the controls
    // passed in.
    return MainPresentationStage(
        c, [] { return fmMain->SystemSoundPlayer().SystemWaveCount(); },
        [](int wave) { fmMain->SystemSoundPlayer().PlaySystemSound(wave); });
}
}  // namespace

void TfmMain::Sb_PresentationClick()
{
    const MainControls c = LivingControls();
    if (!Complete(c))
        return;
    MainPresentationStage stage = StageOf(c);
    // PresentationTick is the window's own counter, which Timer_PresentationTimer then steps.
    StartPresentation(PresentationTick, stage);
}

void TfmMain::Timer_PresentationTimer()
{
    const MainControls c = LivingControls();
    if (!Complete(c))
        return;
    MainPresentationStage stage = StageOf(c);
    // The language and the text table are passed on every step rather than fixed when the
    // presentation starts.
    PresentationStep(PresentationTick, fmLogo->Languare, fmHelp->Texts, stage);
}
