/*
 * Builds the settings window and keeps its controls in step with Settings. Each click handler
 * changes Settings.Attraction_Time or one of the two end actions, then ShowAttractionTime or
 * ShowAttractionOver redraws from the stored values. FormCreate loads Settings, and FormShow
 * redraws from them, so loaded values appear each time the window opens. Pictures come from
 * fmMain->BitmapList_Yellow: they are bound in the constructor and again on show, which covers the
 * case where fmMain was null at construction. A 100 ms poll swaps the close button's face on
 * hover.
 */
#include "windows/settings/fm_nastr.h"

#include "platform/cursor.h"
#include "platform/guard.h"
#include "widgets/child_window_faces.h"
#include "widgets/child_window_style.h"
#include "widgets/click_label.h"
#include "widgets/close_on_escape.h"
#include "widgets/gradient_label.h"
#include "widgets/hover_poll.h"
#include "widgets/image_control.h"
#include "widgets/window_placement.h"
#include "windows/help/fm_help.h"
#include "windows/main/fm_main.h"
#include "windows/settings/duration_slider.h"
#include "windows/splash/fm_logo.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>

TfmNastr* fmNastr = nullptr;

namespace {
// Passed as the colour of the duration and language labels.
constexpr quint32 kDurationLabelColour = 0x00D9D9;
}  // namespace

TfmNastr::TfmNastr()
{
    setObjectName(QStringLiteral("fmNastr"));
    MarkAsChildWindow();
    setWindowTitle(QStringLiteral("Tarquell"));
    FrameChildWindow(this);

    // Each image control starts without a picture list; BindSharedPictures attaches fmMain's list.
    Img_Fon = MakeImage(this, "Img_Fon", QRect(13, 40, 764, 410), nullptr, 49);
    Lbl_Ghost_Title = MakeTitle(this, QRect(8, 0, 274, 25), QStringLiteral("Настройки аттракциона:"));

    GB_Attraction_Time =
        MakeGroupBox(this, "GB_Attraction_Time", QRect(28, 64, 360, 121), QStringLiteral(" Длительность Аттракциона "));
    // The label x positions sit close to the knob positions from KnobLookFor: track x 24 plus
    // offsets -1, 96, 193 and 291 gives 23, 120, 217 and 315.
    Lbl_1 = MakeLabel(GB_Attraction_Time, "Lbl_1", {14, 36}, QStringLiteral("15 мин."), kDurationLabelColour, false);
    Lbl_2 = MakeLabel(GB_Attraction_Time, "Lbl_2", {110, 36}, QStringLiteral("30 мин."), kDurationLabelColour, false);
    Lbl_3 = MakeLabel(GB_Attraction_Time, "Lbl_3", {208, 36}, QStringLiteral("60 мин."), kDurationLabelColour, false);
    Lbl_4 = MakeLabel(GB_Attraction_Time, "Lbl_4", {308, 36}, QStringLiteral("Неогр."), kDurationLabelColour, false);
    Scroll_Attraction_Time_Fon =
        MakeImage(GB_Attraction_Time, "Scroll_Attraction_Time_Fon", QRect(24, 54, 311, 30), nullptr, 39);
    // Its starting x of 23 equals track x 24 plus offset -1, the position for duration 0.
    Scroll_Attraction_Time_Btn =
        MakeImage(GB_Attraction_Time, "Scroll_Attraction_Time_Btn", QRect(23, 62, 23, 23), nullptr, 42);

    GB_Attraction_Over = MakeGroupBox(this, "GB_Attraction_Over", QRect(402, 64, 360, 121),
                                      QStringLiteral(" По окончании Аттракциона "));
    // 57 is the picture ShowAttractionOver uses for an unset action and 58 for a set one; the
    // language boxes use the same pair.
    Cb_Attraction_Over_1 = MakeImage(GB_Attraction_Over, "Cb_Attraction_Over_1", QRect(8, 38, 23, 23), nullptr, 57);
    Lbl_Attraction_Over_1 =
        MakeLabel(GB_Attraction_Over, "Lbl_Attraction_Over_1", {34, 40}, QStringLiteral("Открыть дверь"));
    Cb_Attraction_Over_2 = MakeImage(GB_Attraction_Over, "Cb_Attraction_Over_2", QRect(8, 62, 23, 23), nullptr, 57);
    Lbl_Attraction_Over_2 =
        MakeLabel(GB_Attraction_Over, "Lbl_Attraction_Over_2", {34, 64}, QStringLiteral("Финальный звук"));

    // The language group stays hidden: nothing shows it.
    GB_Lang = MakeGroupBox(this, "GB_Lang", QRect(28, 360, 734, 80), QStringLiteral(" Язык Интерфейса"));
    GB_Lang->hide();
    Cb_Lang_1 = MakeImage(GB_Lang, "Cb_Lang_1", QRect(8, 22, 23, 23), nullptr, 57);
    Lbl_Lang_1 = MakeLabel(GB_Lang, "Lbl_Lang_1", {34, 24}, QStringLiteral("Engl"), kDurationLabelColour, false);
    Cb_Lang_2 = MakeImage(GB_Lang, "Cb_Lang_2", QRect(158, 22, 23, 23), nullptr, 57);
    Lbl_Lang_2 = MakeLabel(GB_Lang, "Lbl_Lang_2", {184, 24}, QStringLiteral("Русс"), kDurationLabelColour, false);
    Label1 = MakeLabel(GB_Lang, "Label1", {8, 60}, QStringLiteral("* Английская версия не готова!"),
                       kDurationLabelColour, false);

    Sb_Close = MakeCloseButton(this, ClosePressed);
    // FormShow gives this edit the keyboard focus whenever it is enabled.
    Edit_Focus = new QLineEdit(this);
    Edit_Focus->setObjectName(QStringLiteral("Edit_Focus"));
    Edit_Focus->setGeometry(8, 671, 121, 21);

    OnClick(Sb_Close, [this] { Sb_CloseClick(); });
    CloseOnEscape(this, [this] { Sb_CloseClick(); });
    // The track and the knob share one handler, which works out the step from where the cursor is
    // relative to the knob.
    OnClick(Scroll_Attraction_Time_Fon, [this] { Scroll_Attraction_Time_BtnClick(); });
    OnClick(Scroll_Attraction_Time_Btn, [this] { Scroll_Attraction_Time_BtnClick(); });
    // chosen is copied into each lambda, so each label keeps its own duration from 0 to 3.
    const std::pair<TClickLabel*, qint32> durations[] = {{Lbl_1, 0}, {Lbl_2, 1}, {Lbl_3, 2}, {Lbl_4, 3}};
    for (const auto& [label, time] : durations) {
        const qint32 chosen = time;
        OnClick(label, [this, chosen] { DurationLabelClick(chosen); });
    }
    OnClick(Cb_Attraction_Over_1, [this] { Cb_Attraction_Over_1Click(); });
    // A click on an action's label toggles it just like a click on its box.
    OnClick(Lbl_Attraction_Over_1, [this] { Cb_Attraction_Over_1Click(); });
    OnClick(Cb_Attraction_Over_2, [this] { Cb_Attraction_Over_2Click(); });
    OnClick(Lbl_Attraction_Over_2, [this] { Cb_Attraction_Over_2Click(); });
    OnClick(Cb_Lang_1, [this] { Cb_Lang_1Click(); });
    OnClick(Lbl_Lang_1, [this] { Cb_Lang_1Click(); });
    // Label1 acts like the first language's box.
    OnClick(Label1, [this] { Cb_Lang_1Click(); });
    OnClick(Cb_Lang_2, [this] { Cb_Lang_2Click(); });
    OnClick(Lbl_Lang_2, [this] { Cb_Lang_2Click(); });

    // Binds now only if fmMain already exists; FormShow repeats the binding.
    BindSharedPictures();

    Timer_Work = HoverPollTimer(this, 100, [this] { Timer_WorkTimer(); });
}

// Loads the settings on creation; nothing is drawn from them until FormShow.
void TfmNastr::FormCreate() { Settings.LoadSettings(); }

void TfmNastr::StoreSettings() { Settings.SaveSettings(); }

// Resets Img_Fon and Sb_Close geometry and visibility on every show. Img_Fon is lowered so it
// stays behind the group boxes. The current Settings are then redrawn.
void TfmNastr::FormShow()
{
    BindSharedPictures();
    PlaceAsChildWindow(this, fmMain);
    Img_Fon->setVisible(true);
    Img_Fon->lower();
    Img_Fon->setGeometry(13, 40, 764, 410);
    Sb_Close->setVisible(true);
    Sb_Close->setGeometry(608, 460, 164, 50);
    fmHelp->ApplyLanguage();
    ShowAttractionTime();
    ShowAttractionOver();
    if (Edit_Focus->isEnabled())
        Edit_Focus->setFocus();
}

// With fmMain null this returns at once, and the controls keep no list until a later call.
void TfmNastr::BindSharedPictures()
{
    if (!fmMain)
        return;
    for (TImageControl* image : {Img_Fon, Scroll_Attraction_Time_Fon, Scroll_Attraction_Time_Btn, Cb_Attraction_Over_1,
                                 Cb_Attraction_Over_2, Cb_Lang_1, Cb_Lang_2, Sb_Close})
        image->SetBitmapList(&fmMain->BitmapList_Yellow);
}

void TfmNastr::Sb_CloseClick() { close(); }

void TfmNastr::Timer_WorkTimer()
{
    // The cursor counts as over the button only strictly inside its screen box. The language is 0
    // when there is no fmLogo.
    CloseHovered = StrictlyInside(ScreenBox(Sb_Close), CursorPos());
    Sb_Close->SetImageIndex(CloseFace(fmLogo ? fmLogo->Languare : 0, CloseHovered, ClosePressed));
}

void TfmNastr::Scroll_Attraction_Time_BtnClick()
{
    // The knob's screen x is the sum of the window, group box and knob x; for example 100 + 28 +
    // 120 = 248. StepAttractionTime compares the cursor's x with it to choose the next duration.
    const int knobLeft = x() + GB_Attraction_Time->x() + Scroll_Attraction_Time_Btn->x();
    Settings.Attraction_Time = StepAttractionTime(Settings.Attraction_Time, CursorPos().x(), knobLeft);
    ShowAttractionTime();
}

void TfmNastr::DurationLabelClick(qint32 attractionTime)
{
    Settings.Attraction_Time = attractionTime;
    ShowAttractionTime();
}

// Toggles the stored flag, then redraws both boxes from Settings.
void TfmNastr::Cb_Attraction_Over_1Click()
{
    Settings.Attraction_Over_1 = !Settings.Attraction_Over_1;
    ShowAttractionOver();
}

void TfmNastr::Cb_Attraction_Over_2Click()
{
    Settings.Attraction_Over_2 = !Settings.Attraction_Over_2;
    ShowAttractionOver();
}

// Sets the language to 0, shows box 1 as checked (58) and box 2 as unchecked (57), then has the
// help window apply the language.
void TfmNastr::Cb_Lang_1Click()
{
    fmLogo->Languare = 0;
    Cb_Lang_1->SetImageIndex(58);
    Cb_Lang_2->SetImageIndex(57);
    fmHelp->ApplyLanguage();
}

void TfmNastr::Cb_Lang_2Click()
{
    fmLogo->Languare = 1;
    Cb_Lang_1->SetImageIndex(57);
    Cb_Lang_2->SetImageIndex(58);
    fmHelp->ApplyLanguage();
}

// For example, Attraction_Time 2 gives offset 193 and picture 43, so the knob moves to x 24 + 193
// = 217 and keeps its y.
void TfmNastr::ShowAttractionTime()
{
    const auto look = KnobLookFor(Settings.Attraction_Time);
    if (!look)
        return;  // a stored value outside 0..3 leaves the knob where it is
    Scroll_Attraction_Time_Btn->move(Scroll_Attraction_Time_Fon->x() + look->offsetFromTrack,
                                     Scroll_Attraction_Time_Btn->y());
    Scroll_Attraction_Time_Btn->SetImageIndex(look->image);
}

void TfmNastr::ShowAttractionOver()
{
    Cb_Attraction_Over_1->SetImageIndex(Settings.Attraction_Over_1 ? 58 : 57);
    Cb_Attraction_Over_2->SetImageIndex(Settings.Attraction_Over_2 ? 58 : 57);
}
