/*
 * Runs the ghost settings window. The constructor draws the picture lists, builds the passport,
 * temper, regime and specialty groups, connects the handlers, binds pictures shared with fmMain
 * and sets up a 100 ms hover poll. Editing works on a copy: EditGhost holds the entry of
 * Roster.Ghosts chosen by CurrentGhost. Each handler changes one field and calls a Show method
 * that wraps the value and redraws its controls. StoreGhost writes the copy back when another
 * ghost is chosen or the window closes, and StoreSettings saves only what Roster then holds.
 */
#include "windows/ghost/fm_ghost.h"

#include "platform/cursor.h"
#include "platform/guard.h"
#include "widgets/bitmap_panel.h"
#include "widgets/child_window_art.h"
#include "widgets/child_window_faces.h"
#include "widgets/child_window_style.h"
#include "widgets/click_label.h"
#include "widgets/close_on_escape.h"
#include "widgets/gradient_label.h"
#include "widgets/hover_poll.h"
#include "widgets/image_control.h"
#include "widgets/window_placement.h"
#include "windows/ghost/ghost_settings_looks.h"
#include "windows/help/fm_help.h"
#include "windows/main/fm_main.h"
#include "windows/splash/fm_logo.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>
#include <QValidator>

TfmGhost* fmGhost = nullptr;

namespace {
// This is the typing limit. nameLengthLimit_ never falls below it but rises to the length of a
// longer stored name.
constexpr int kNameLength = 16;
constexpr int kTitleWidth = 200;
// The small arrows' idle pictures in BitmapList_Btn; hovered is the next one.
constexpr int kSmallUp = 12;
constexpr int kSmallDown = 10;

// Returns 0 while fmLogo is not set.
int Language() { return fmLogo ? fmLogo->Languare : 0; }

// Typing stops at 16 characters; a longer stored name is still shown whole and may
// only get shorter. A paste keeps what fits: the edit puts the cursor after what was
// inserted, so the excess is the end of the insertion, just before the cursor.
class NameLengthValidator : public QValidator {
public:
    // The limit is held by reference, so the validator reads nameLengthLimit_ as it changes; that
    // int must live at least as long as the validator.
    NameLengthValidator(QObject* parent, const int& limit) : QValidator(parent), limit_(limit) {}
    State validate(QString& input, int& pos) const override
    {
        // Example: limit 16, a 14-character text, 5 characters pasted at position 3. The input is
        // 19 long with pos 8, so excess is 3. Characters 5..7, the last three pasted, are removed
        // and pos becomes 5. A typed 17th character is dropped the same way.
        qsizetype excess = input.size() - limit_;
        if (excess <= 0)
            return Acceptable;
        // Never half a character: a surrogate pair goes whole.
        if (pos - excess > 0 && input.at(pos - excess - 1).isHighSurrogate())
            ++excess;
        // When fewer characters stand before the cursor than must go, the change is refused as a
        // whole.
        if (pos < excess)
            return Invalid;
        input.remove(pos - excess, excess);
        pos -= int(excess);
        return Acceptable;
    }

private:
    const int& limit_;
};

// The small arrows step once more on the second press of a double click.
template <class Handler>
void OnClickAndDoubleClick(TImageControl* image, Handler handler)
{
    // OnClick handles the first press and doubleClicked the second press of a double click, so a
    // double click steps twice.
    OnClick(image, handler);
    QObject::connect(image, &TImageControl::doubleClicked, image, GuardedSlot(handler));
}

QLabel* PlainLabel(QWidget* parent, const char* name, QPoint at, const QString& caption)
{
    TClickLabel* label = MakeLabel(parent, name, at, caption, 0x000000, false);
    return label;
}
}  // namespace

TfmGhost::TfmGhost()
{
    setObjectName(QStringLiteral("fmGhost"));
    MarkAsChildWindow();
    setWindowTitle(QStringLiteral("Tarquell"));
    FrameChildWindow(this);

    // The lists are drawn before MakeImage below is given their addresses.
    DrawYellowMenu(BitmapList_YellowMenu);
    DrawGhostPassport(BitmapList_GhostPassport);
    DrawScroll(BitmapList_Scroll_1);
    DrawGhostFoto(BitmapList_GhostFoto);

    Lbl_Ghost_Title = MakeTitle(this, QRect(8, 0, 200, 25), QStringLiteral("Настройки призрака"));
    Img_Yellow_Fon1 = MakeImage(this, "Img_Yellow_Fon1", QRect(13, 40, 764, 42), &BitmapList_YellowMenu, 0);
    // Tabs are spaced 94 pixels apart starting at x 25, and tab k shows picture k of the yellow
    // menu list.
    for (int k = 1; k <= kGhostCount; ++k) {
        Btn_Yellow[size_t(k)] = MakeImage(this, QStringLiteral("Btn_Yellow_%1").arg(k).toLatin1().constData(),
                                          QRect(25 + 94 * (k - 1), 47, 82, 42), &BitmapList_YellowMenu, k);
        Btn_Yellow[size_t(k)]->setCursor(Qt::PointingHandCursor);
    }
    // Controls created here with no list get theirs in BindSharedPictures.
    Img_Fon = MakeImage(this, "Img_Fon", QRect(13, 100, 764, 350), nullptr, 50);

    BuildPassportGroup();
    BuildTemperGroup();
    BuildRegimeGroup();
    BuildSpecialGroup();

    Sb_Close = MakeCloseButton(this, ClosePressed);
    // Edit_Focus lies below the 520-pixel height that PlaceAsChildWindow sets, so FormShow can
    // park the focus there without a visible field taking it.
    Edit_Focus = new QLineEdit(this);
    Edit_Focus->setObjectName(QStringLiteral("Edit_Focus"));
    Edit_Focus->setGeometry(8, 671, 121, 21);

    ConnectHandlers();
    // fmMain may not be set yet, which is why FormShow binds the pictures again.
    BindSharedPictures();

    // Timer_WorkTimer refreshes the hover faces every 100 ms.
    Timer_Work = HoverPollTimer(this, 100, [this] { Timer_WorkTimer(); });
}

void TfmGhost::BuildPassportGroup()
{
    GB_1 = MakeGroupBox(this, "GB_1", QRect(28, 112, 146, 328), QStringLiteral(" Паспорт призрака "));
    Lbl_Ghost_Num = MakeLabel(GB_1, "Lbl_Ghost_Num", {8, 24}, QStringLiteral("№"));
    Edit_Ghost_Num = MakeEdit(GB_1, "Edit_Ghost_Num", QRect(8, 42, 23, 20), true);
    Lbl_Ghost_Name = MakeLabel(GB_1, "Lbl_Ghost_Name", {38, 24}, QStringLiteral("Имя:"));
    Edit_Ghost_Name = MakeEdit(GB_1, "Edit_Ghost_Name", QRect(38, 42, 100, 20), false);
    // The validator reads nameLengthLimit_ through its reference, so ShowGhost and the change
    // handler can widen the limit for it.
    Edit_Ghost_Name->setValidator(new NameLengthValidator(Edit_Ghost_Name, nameLengthLimit_));
    Lbl_Ghost_Foto = MakeLabel(GB_1, "Lbl_Ghost_Foto", {8, 94}, QStringLiteral("Фото:"));
    Img_Ghost_Mini = MakeImage(GB_1, "Img_Ghost_Mini", QRect(8, 110, 90, 90), &BitmapList_GhostFoto, -1);
    Lbl_Ghost_ON = MakeLabel(GB_1, "Lbl_Ghost_ON", {8, 272}, QStringLiteral(":"));
    Img_0 = MakeImage(GB_1, "Img_0", QRect(8, 305, 18, 10), nullptr, 51);
    Sb_Ghost_ON = MakeImage(GB_1, "Sb_Ghost_ON", QRect(28, 292, 91, 32), nullptr, 55);
    Sb_Ghost_ON->setCursor(Qt::PointingHandCursor);
    Img_1 = MakeImage(GB_1, "Img_1", QRect(122, 305, 18, 10), nullptr, 52);
}

void TfmGhost::BuildTemperGroup()
{
    GB_2 = MakeGroupBox(this, "GB_2", QRect(186, 112, 578, 60), QStringLiteral(" Характер призрака "));
    for (int k = 1; k <= 4; ++k) {
        Cb_Nrav[size_t(k)] = MakeImage(GB_2, QStringLiteral("Cb_Nrav_%1").arg(k).toLatin1().constData(),
                                       QRect(8 + 150 * (k - 1), 22, 23, 23), nullptr, 57);
        Cb_Nrav[size_t(k)]->setCursor(Qt::PointingHandCursor);
        Lbl_Nrav[size_t(k)] = MakeLabel(GB_2, QStringLiteral("Lbl_Nrav_%1").arg(k).toLatin1().constData(),
                                        {34 + 150 * (k - 1), 24}, QString());
        Lbl_Nrav[size_t(k)]->setCursor(Qt::PointingHandCursor);
    }
}

void TfmGhost::BuildRegimeGroup()
{
    GB_Regime = MakeGroupBox(this, "GB_Regime", QRect(186, 180, 283, 260), QStringLiteral(" Режим работы призрака "));
    Lbl_Regime = MakeLabel(GB_Regime, "Lbl_Regime", {8, 26}, QString());
    Img_Regime = MakeImage(GB_Regime, "Img_Regime", QRect(8, 42, 90, 90), &BitmapList_GhostPassport, -1);
    Scroll_Regime_Up = MakeImage(GB_Regime, "Scroll_Regime_Up", QRect(100, 41, 21, 30), &BitmapList_Scroll_1, 1);
    Scroll_Regime_Fon = MakeImage(GB_Regime, "Scroll_Regime_Fon", QRect(100, 71, 21, 32), &BitmapList_Scroll_1, 0);
    Scroll_Regime_Down = MakeImage(GB_Regime, "Scroll_Regime_Down", QRect(100, 97, 21, 30), &BitmapList_Scroll_1, 2);

    Panel_Regime_Dop_1 = new TBitmapPanel(GB_Regime);
    Panel_Regime_Dop_1->setObjectName(QStringLiteral("Panel_Regime_Dop_1"));
    Panel_Regime_Dop_1->setGeometry(8, 144, 130, 22);
    Panel_Regime_Dop_1->SetPicture(RowPanelPicture(QSize(130, 22)));
    Lbl_Regime_Dop_1 = PlainLabel(Panel_Regime_Dop_1, "Lbl_Regime_Dop_1", {2, 3}, QStringLiteral("С:"));
    Edit_Regime_Dop_1 = MakeEdit(Panel_Regime_Dop_1, "Edit_Regime_Dop_1", QRect(18, 1, 18, 20), true);
    // The small arrows start on their idle pictures; Timer_WorkTimer shows the next index while
    // one is hovered.
    Sb_Regime_Dop_1_Up = MakeImage(Panel_Regime_Dop_1, "Sb_Regime_Dop_1_Up", QRect(37, 1, 19, 10), nullptr, kSmallUp);
    Sb_Regime_Dop_1_Down =
        MakeImage(Panel_Regime_Dop_1, "Sb_Regime_Dop_1_Down", QRect(37, 11, 19, 10), nullptr, kSmallDown);
    Lbl_Regime_Dop_1a = PlainLabel(Panel_Regime_Dop_1, "Lbl_Regime_Dop_1a", {64, 3}, QStringLiteral("До:"));
    Edit_Regime_Dop_1a = MakeEdit(Panel_Regime_Dop_1, "Edit_Regime_Dop_1a", QRect(90, 1, 18, 20), true);
    // Two digits in an 18-pixel edit: no inner margins.
    for (QLineEdit* hours : {Edit_Regime_Dop_1, Edit_Regime_Dop_1a}) {
        // The rule is appended, so whatever sheet MakeEdit set stays in place and this rule
        // follows it.
        hours->setStyleSheet(hours->styleSheet() + QStringLiteral("QLineEdit { padding: 0; border: none; }"));
        hours->setTextMargins(0, 0, 0, 0);
        hours->setAlignment(Qt::AlignCenter);
    }
    Sb_Regime_Dop_1a_Up =
        MakeImage(Panel_Regime_Dop_1, "Sb_Regime_Dop_1a_Up", QRect(109, 1, 19, 10), nullptr, kSmallUp);
    Sb_Regime_Dop_1a_Down =
        MakeImage(Panel_Regime_Dop_1, "Sb_Regime_Dop_1a_Down", QRect(109, 11, 19, 10), nullptr, kSmallDown);
    for (TImageControl* arrow : {Sb_Regime_Dop_1_Up, Sb_Regime_Dop_1_Down, Sb_Regime_Dop_1a_Up, Sb_Regime_Dop_1a_Down})
        arrow->setCursor(Qt::PointingHandCursor);
}

void TfmGhost::BuildSpecialGroup()
{
    GB_Special =
        MakeGroupBox(this, "GB_Special", QRect(481, 180, 283, 260), QStringLiteral(" Специальность призрака "));
    Lbl_Special = MakeLabel(GB_Special, "Lbl_Special", {8, 26}, QString());
    Img_Special = MakeImage(GB_Special, "Img_Special", QRect(8, 42, 90, 90), &BitmapList_GhostPassport, -1);
    Scroll_Special_Up = MakeImage(GB_Special, "Scroll_Special_Up", QRect(100, 41, 21, 30), &BitmapList_Scroll_1, 1);
    Scroll_Special_Fon = MakeImage(GB_Special, "Scroll_Special_Fon", QRect(100, 71, 21, 32), &BitmapList_Scroll_1, 0);
    Scroll_Special_Down = MakeImage(GB_Special, "Scroll_Special_Down", QRect(100, 97, 21, 30), &BitmapList_Scroll_1, 2);

    Panel_Special_Dop_1 = new TBitmapPanel(GB_Special);
    Panel_Special_Dop_1->setObjectName(QStringLiteral("Panel_Special_Dop_1"));
    Panel_Special_Dop_1->setGeometry(8, 144, 200, 22);
    Panel_Special_Dop_1->SetPicture(RowPanelPicture(QSize(200, 22)));
    Edit_Special_Dop_1 = MakeEdit(Panel_Special_Dop_1, "Edit_Special_Dop_1", QRect(2, 1, 174, 20), true);
    Sb_Special_Dop_1_Up =
        MakeImage(Panel_Special_Dop_1, "Sb_Special_Dop_1_Up", QRect(179, 1, 19, 10), nullptr, kSmallUp);
    Sb_Special_Dop_1_Down =
        MakeImage(Panel_Special_Dop_1, "Sb_Special_Dop_1_Down", QRect(179, 11, 19, 10), nullptr, kSmallDown);
    for (TImageControl* arrow : {Sb_Special_Dop_1_Up, Sb_Special_Dop_1_Down})
        arrow->setCursor(Qt::PointingHandCursor);
}

void TfmGhost::ConnectHandlers()
{
    OnClick(Sb_Close, [this] { Sb_CloseClick(); });
    CloseOnEscape(this, [this] { Sb_CloseClick(); });
    for (int k = 1; k <= kGhostCount; ++k)
        OnClick(Btn_Yellow[size_t(k)], [this, k] { Btn_YellowClick(k); });
    connect(Edit_Ghost_Name, &QLineEdit::textChanged, this, [this] {
        // The limit is updated before the handler runs. A stored 20-character name keeps limit 20,
        // deleting down to 18 lowers it to 18, and it never goes below 16.
        nameLengthLimit_ = std::max<int>(kNameLength, int(Edit_Ghost_Name->text().size()));
        Guarded([this] { Edit_Ghost_NameChange(); });
    });
    OnClick(Sb_Ghost_ON, [this] { Sb_Ghost_ONClick(); });
    for (int k = 1; k <= 4; ++k) {
        OnClick(Cb_Nrav[size_t(k)], [this, k] { Cb_NravClick(k); });
        connect(Lbl_Nrav[size_t(k)], &TClickLabel::clicked, this, GuardedSlot([this, k] { Cb_NravClick(k); }));
    }
    OnClick(Scroll_Regime_Up, [this] { Scroll_Regime_UpClick(); });
    OnClick(Scroll_Regime_Down, [this] { Scroll_Regime_DownClick(); });
    OnClick(Scroll_Special_Up, [this] { Scroll_Special_UpClick(); });
    OnClick(Scroll_Special_Down, [this] { Scroll_Special_DownClick(); });
    OnClickAndDoubleClick(Sb_Regime_Dop_1_Up, [this] { Sb_Regime_Dop_1_UpClick(); });
    OnClickAndDoubleClick(Sb_Regime_Dop_1_Down, [this] { Sb_Regime_Dop_1_DownClick(); });
    OnClickAndDoubleClick(Sb_Regime_Dop_1a_Up, [this] { Sb_Regime_Dop_1a_UpClick(); });
    OnClickAndDoubleClick(Sb_Regime_Dop_1a_Down, [this] { Sb_Regime_Dop_1a_DownClick(); });
    OnClickAndDoubleClick(Sb_Special_Dop_1_Up, [this] { Sb_Special_Dop_1_UpClick(); });
    OnClickAndDoubleClick(Sb_Special_Dop_1_Down, [this] { Sb_Special_Dop_1_DownClick(); });
}

void TfmGhost::FormCreate()
{
    Roster.LoadRoster();
    // EditGhost starts empty and the number field blank; CurrentGhost is left as it is.
    EditGhost = TGhostRecord{};
    Edit_Ghost_Num->clear();
}

// Only Roster is saved, so edits still held in EditGhost are not included unless StoreGhost ran
// first.
void TfmGhost::StoreSettings() { Roster.SaveRoster(); }

void TfmGhost::BindSharedPictures()
{
    // Without fmMain, the images keep whatever lists they already have.
    if (!fmMain)
        return;
    for (TImageControl* image : {Img_Fon, Img_0, Sb_Ghost_ON, Img_1, Sb_Close})
        image->SetBitmapList(&fmMain->BitmapList_Yellow);
    for (int k = 1; k <= 4; ++k)
        Cb_Nrav[size_t(k)]->SetBitmapList(&fmMain->BitmapList_Yellow);
    // The six small arrows take their pictures from fmMain's BitmapList_Btn.
    for (TImageControl* arrow : {Sb_Regime_Dop_1_Up, Sb_Regime_Dop_1_Down, Sb_Regime_Dop_1a_Up, Sb_Regime_Dop_1a_Down,
                                 Sb_Special_Dop_1_Up, Sb_Special_Dop_1_Down}) {
        arrow->SetBitmapList(&fmMain->BitmapList_Btn);
        arrow->SetFitToBox(true);
    }
}

void TfmGhost::FormShow()
{
    BindSharedPictures();
    PlaceAsChildWindow(this, fmMain);

    // The strip and tabs are laid out again relative to Img_Yellow_Fon1: left starts at 13 + 12 =
    // 25 and top at 40 + 7 = 47, as in the constructor.
    Img_Yellow_Fon1->setVisible(true);
    Img_Yellow_Fon1->lower();
    Img_Yellow_Fon1->setGeometry(13, 40, 764, 42);
    int left = Img_Yellow_Fon1->x() + 12;
    for (int k = 1; k <= kGhostCount; ++k, left += 94) {
        TImageControl* tab = Btn_Yellow[size_t(k)];
        tab->setVisible(true);
        tab->raise();
        tab->setGeometry(left, Img_Yellow_Fon1->y() + 7, 82, 42);
    }
    Img_Fon->setVisible(true);
    Img_Fon->setGeometry(13, 100, 764, 350);
    Sb_Close->setVisible(true);
    Sb_Close->setGeometry(608, 460, 164, 50);
    for (TImageControl* arrow : {Scroll_Regime_Up, Scroll_Regime_Down, Scroll_Special_Up, Scroll_Special_Down}) {
        arrow->setVisible(true);
        arrow->raise();
    }

    // Captions the language switch wrote while the window was hidden.
    for (QLabel* label : {Lbl_Ghost_Name, Lbl_Ghost_Foto, Lbl_Ghost_ON})
        label->adjustSize();
    FitTitle();

    // Every show starts on ghost 1 without calling StoreGhost; edits from the previous show were
    // already stored by FormClose.
    CurrentGhost = 1;
    Img_Ghost_Mini->SetImageIndex(1);
    EditGhost = Roster.Ghosts[1];
    ShowGhost();
    ShowGhostOn();
    // The out-of-sight Edit_Focus takes the focus when it is enabled.
    if (Edit_Focus->isEnabled())
        Edit_Focus->setFocus();
}

void TfmGhost::FormClose() { StoreGhost(); }

void TfmGhost::Sb_CloseClick() { close(); }

void TfmGhost::SelectGhost(int ghost)
{
    // Storing before CurrentGhost changes writes the edits into the old ghost's slot; swapping the
    // two steps would put them in the new one.
    StoreGhost();
    CurrentGhost = ghost;
    Img_Ghost_Mini->SetImageIndex(ghost);
    // ghost indexes the roster directly; Btn_YellowClick passes values from 1 to kGhostCount.
    EditGhost = Roster.Ghosts[size_t(ghost)];
    ShowGhost();
    ShowGhostOn();
}

void TfmGhost::Btn_YellowClick(int ghost) { SelectGhost(ghost); }

void TfmGhost::Edit_Ghost_NameChange()
{
    EditGhost.Name = Edit_Ghost_Name->text();
    // The title is text 229 followed by the name, and it is refitted on each change.
    Lbl_Ghost_Title->setText(Text(229) + Edit_Ghost_Name->text());
    FitTitle();
}

// Example: a size hint of 250 gives a width of 258, while a hint of 150 keeps the width at 200.
void TfmGhost::FitTitle()
{
    // The title grows with a long name rather than cutting it off.
    Lbl_Ghost_Title->resize(std::max(kTitleWidth, Lbl_Ghost_Title->sizeHint().width() + 8), Lbl_Ghost_Title->height());
}

void TfmGhost::Sb_Ghost_ONClick()
{
    // Switching ON off hides the temper, regime and specialty groups, but their values stay in
    // EditGhost.
    EditGhost.ON = !EditGhost.ON;
    ShowGhostOn();
}

void TfmGhost::Cb_NravClick(int k)
{
    // Slot 0 is empty, so k from 1 to 4 lines up with the Cb_Nrav numbering.
    qint32* fields[] = {nullptr, &EditGhost.Nrav_1, &EditGhost.Nrav_2, &EditGhost.Nrav_3, &EditGhost.Nrav_4};
    *fields[k] = ToggledTemper(*fields[k]);
    ShowNrav(k);
}

void TfmGhost::Scroll_Regime_UpClick()
{
    // Whatever Stepped returns, ShowRegime wraps it with WrapCyclic(..., 5) and writes it back.
    EditGhost.Regime = Stepped(EditGhost.Regime, +1);
    ShowRegime();
}

void TfmGhost::Scroll_Regime_DownClick()
{
    EditGhost.Regime = Stepped(EditGhost.Regime, -1);
    ShowRegime();
}

void TfmGhost::Scroll_Special_UpClick()
{
    EditGhost.Special = Stepped(EditGhost.Special, +1);
    ShowSpecial();
}

void TfmGhost::Scroll_Special_DownClick()
{
    EditGhost.Special = Stepped(EditGhost.Special, -1);
    ShowSpecial();
}

void TfmGhost::Sb_Regime_Dop_1_UpClick()
{
    // ShowRegimeFrom wraps the hour with WrapCyclic(..., 23) before it is shown.
    EditGhost.Regime_Dop_1 = Stepped(EditGhost.Regime_Dop_1, +1);
    ShowRegimeFrom();
}

void TfmGhost::Sb_Regime_Dop_1_DownClick()
{
    EditGhost.Regime_Dop_1 = Stepped(EditGhost.Regime_Dop_1, -1);
    ShowRegimeFrom();
}

void TfmGhost::Sb_Regime_Dop_1a_UpClick()
{
    EditGhost.Regime_Dop_1a = Stepped(EditGhost.Regime_Dop_1a, +1);
    ShowRegimeTo();
}

void TfmGhost::Sb_Regime_Dop_1a_DownClick()
{
    EditGhost.Regime_Dop_1a = Stepped(EditGhost.Regime_Dop_1a, -1);
    ShowRegimeTo();
}

void TfmGhost::Sb_Special_Dop_1_UpClick()
{
    // ShowSpecialDop wraps the sensor against the current specialty's SensorTop, or leaves it as
    // is when there is none.
    EditGhost.Special_Dop_1 = Stepped(EditGhost.Special_Dop_1, +1);
    ShowSpecialDop();
}

void TfmGhost::Sb_Special_Dop_1_DownClick()
{
    EditGhost.Special_Dop_1 = Stepped(EditGhost.Special_Dop_1, -1);
    ShowSpecialDop();
}

void TfmGhost::StoreGhost()
{
    // A CurrentGhost outside 1..kGhostCount stores nothing.
    if (CurrentGhost >= 1 && CurrentGhost <= kGhostCount)
        Roster.Ghosts[size_t(CurrentGhost)] = EditGhost;
}

void TfmGhost::ShowGhost()
{
    // The limit follows a longer stored name before the edit sees it.
    nameLengthLimit_ = std::max<int>(kNameLength, int(EditGhost.Name.size()));
    Edit_Ghost_Name->setText(EditGhost.Name);  // runs Edit_Ghost_NameChange only on a real change
    Edit_Ghost_Num->setText(QString::number(CurrentGhost));
    // ShowRegime and ShowSpecial below set these tooltips again.
    for (QWidget* control : std::initializer_list<QWidget*>{Img_Regime, Lbl_Regime, Img_Special, Lbl_Special})
        control->setToolTip(QString());
    for (int k = 1; k <= 4; ++k)
        ShowNrav(k);
    ShowRegime();
    ShowSpecial();
}

void TfmGhost::ShowGhostOn()
{
    Sb_Ghost_ON->SetImageIndex(EditGhost.ON ? 55 : 56);
    Sb_Ghost_ON->setToolTip(Text(EditGhost.ON ? 231 : 232));
    // With ON off, the three groups are hidden but not cleared.
    for (QGroupBox* group : {GB_2, GB_Regime, GB_Special})
        group->setVisible(EditGhost.ON);
}

void TfmGhost::ShowNrav(int k)
{
    // The layout matches Cb_NravClick, so index k reads Nrav_k.
    const qint32 values[] = {0, EditGhost.Nrav_1, EditGhost.Nrav_2, EditGhost.Nrav_3, EditGhost.Nrav_4};
    const TemperLook look = TemperLookFor(k, values[k]);
    Cb_Nrav[size_t(k)]->SetImageIndex(look.image);
    Lbl_Nrav[size_t(k)]->setText(Text(look.textId));
    Lbl_Nrav[size_t(k)]->adjustSize();
}

void TfmGhost::ShowRegime()
{
    // The wrapped value is written back, so StoreGhost later hands the roster the in-range value.
    EditGhost.Regime = WrapCyclic(EditGhost.Regime, 5);
    const RegimeLook look = RegimeLookFor(EditGhost.Regime);
    Img_Regime->SetImageIndex(look.picture);
    Lbl_Regime->setText(Text(look.captionId));
    Lbl_Regime->adjustSize();
    Img_Regime->setToolTip(Text(look.hintId));
    Lbl_Regime->setToolTip(Text(look.hintId));
    // With stepped hours, the edits show the stored hour fields and the arrows appear. Otherwise
    // the edits take fixed texts from the look, the arrows hide, and the stored hours are left
    // untouched.
    if (look.hoursStepped) {
        ShowRegimeTo();
        ShowRegimeFrom();
    } else {
        Edit_Regime_Dop_1->setText(look.fromText);
        Edit_Regime_Dop_1a->setText(look.toText);
    }
    for (TImageControl* arrow : {Sb_Regime_Dop_1_Up, Sb_Regime_Dop_1_Down, Sb_Regime_Dop_1a_Up, Sb_Regime_Dop_1a_Down})
        arrow->setVisible(look.hoursStepped);
}

void TfmGhost::ShowRegimeFrom()
{
    EditGhost.Regime_Dop_1 = WrapCyclic(EditGhost.Regime_Dop_1, 23);
    Edit_Regime_Dop_1->setText(TwoDigitHour(EditGhost.Regime_Dop_1));
}

void TfmGhost::ShowRegimeTo()
{
    EditGhost.Regime_Dop_1a = WrapCyclic(EditGhost.Regime_Dop_1a, 23);
    Edit_Regime_Dop_1a->setText(TwoDigitHour(EditGhost.Regime_Dop_1a));
}

void TfmGhost::ShowSpecial()
{
    EditGhost.Special = WrapCyclic(EditGhost.Special, 5);
    const SpecialLook look = SpecialLookFor(EditGhost.Special);
    Img_Special->SetImageIndex(look.picture);
    Lbl_Special->setText(Text(look.captionId));
    Lbl_Special->adjustSize();
    // A hintId of 0 means no tooltip.
    const QString hint = look.hintId ? Text(look.hintId) : QString();
    Img_Special->setToolTip(hint);
    Lbl_Special->setToolTip(hint);
    ShowSpecialDop();
}

void TfmGhost::ShowSpecialDop()
{
    // The default text is shown first and stays when the specialty has no sensor range.
    Edit_Special_Dop_1->setText(QStringLiteral("Не выбрано"));
    const auto top = SensorTop(EditGhost.Special);
    if (!top)
        return;  // no specialty: the stored sensor stays as it is
    // The sensor is wrapped against the specialty's top before its text is looked up.
    EditGhost.Special_Dop_1 = WrapCyclic(EditGhost.Special_Dop_1, *top);
    Edit_Special_Dop_1->setText(Text(SensorTextId(EditGhost.Special, EditGhost.Special_Dop_1)));
}

void TfmGhost::Timer_WorkTimer()
{
    const QPoint cursor = CursorPos();
    // A control counts as hovered when StrictlyInside holds for its screen box and the cursor.
    auto hovered = [cursor](const QWidget* control) { return StrictlyInside(ScreenBox(control), cursor); };

    // The small arrows are tested only while the window shows.
    const bool shown = isVisible();
    const std::pair<TImageControl*, int> smallArrows[] = {
        {Sb_Regime_Dop_1_Up, kSmallUp},      {Sb_Regime_Dop_1a_Up, kSmallUp}, {Sb_Regime_Dop_1_Down, kSmallDown},
        {Sb_Regime_Dop_1a_Down, kSmallDown}, {Sb_Special_Dop_1_Up, kSmallUp}, {Sb_Special_Dop_1_Down, kSmallDown}};
    // A hovered arrow shows idle + 1; while the window is hidden, all six show idle.
    for (const auto& [arrow, idle] : smallArrows)
        arrow->SetImageIndex(shown && hovered(arrow) ? idle + 1 : idle);

    const std::pair<TImageControl*, int> pickerArrows[] = {
        {Scroll_Regime_Up, 1}, {Scroll_Regime_Down, 2}, {Scroll_Special_Up, 1}, {Scroll_Special_Down, 2}};
    // The picker arrows, idle at 1 and 2, show 3 and 4 when hovered, and they are tested whether
    // or not the window is shown.
    for (const auto& [arrow, idle] : pickerArrows)
        arrow->SetImageIndex(hovered(arrow) ? idle + 2 : idle);

    const int language = Language();
    // The close button's face depends on the language, on hover and on ClosePressed.
    Sb_Close->SetImageIndex(CloseFace(language, hovered(Sb_Close), ClosePressed));
    for (int k = 1; k <= kGhostCount; ++k) {
        TImageControl* tab = Btn_Yellow[size_t(k)];
        // The current ghost's tab keeps its hovered face; when TabFace gives nothing, the tab
        // keeps its current picture.
        if (const auto face = TabFace(k, language, hovered(tab) || k == CurrentGhost))
            tab->SetImageIndex(*face);
    }
}

void TfmGhost::ShowUnknownHours()
{
    // Only the two hour edits change; EditGhost's hours stay as stored.
    for (QLineEdit* hours : {Edit_Regime_Dop_1, Edit_Regime_Dop_1a})
        if (hours)
            hours->setText(QStringLiteral("??"));
}
