#pragma once
// The ghost window: holds the roster and the last ghost turn's choice for the whole run,
// and is the ghost settings window, the full editor of the eight ghosts. A strip of eight
// tabs selects a ghost; the window edits a copy (EditGhost) and copies it back at the next
// tab change or close.
#include "attraction/active_ghost_state.h"
#include "attraction/ghost_roster.h"
#include "widgets/bitmap_list.h"
#include "widgets/form.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QTimer;
class TBitmapPanel;
class TClickLabel;
class TGradientLabel;
class TImageControl;

class TfmGhost : public TForm {
    Q_OBJECT
public:
    TfmGhost();

    void FormCreate() override;
    void StoreSettings() override;

    // Handlers.
    void Sb_CloseClick();
    void Btn_YellowClick(int ghost);  // Btn_Yellow_1Click .. Btn_Yellow_8Click
    void Edit_Ghost_NameChange();
    void Sb_Ghost_ONClick();
    void Cb_NravClick(int k);  // Cb_Nrav_1Click .. Cb_Nrav_4Click
    void Scroll_Regime_UpClick();
    void Scroll_Regime_DownClick();
    void Scroll_Special_UpClick();
    void Scroll_Special_DownClick();
    void Sb_Regime_Dop_1_UpClick();
    void Sb_Regime_Dop_1_DownClick();
    void Sb_Regime_Dop_1a_UpClick();
    void Sb_Regime_Dop_1a_DownClick();
    void Sb_Special_Dop_1_UpClick();
    void Sb_Special_Dop_1_DownClick();
    void Timer_WorkTimer();

    // Display operations; each wraps what it shows and writes it back into EditGhost.
    void StoreGhost();
    void ShowGhost();
    void ShowGhostOn();
    void ShowNrav(int k);  // ShowNrav1 .. ShowNrav4
    void ShowRegime();
    void ShowRegimeFrom();
    void ShowRegimeTo();
    void ShowSpecial();
    void ShowSpecialDop();
    // A turn found an hour outside 0..23: both hour fields read "??".
    void ShowUnknownHours();

    GhostRoster Roster;
    ActiveGhostState Active;  // filled by each ghost turn

    // The ghost shown: a copy of Roster.Ghosts[CurrentGhost] (CurrentGhost 1..8). Empty
    // until the window is first shown.
    TGhostRecord EditGhost{};
    qint32 CurrentGhost = 0;

    bool ClosePressed = false;

    // The window's own pictures.
    TBitmapList BitmapList_YellowMenu;
    TBitmapList BitmapList_GhostPassport;
    TBitmapList BitmapList_Scroll_1;
    TBitmapList BitmapList_GhostFoto;

    TGradientLabel* Lbl_Ghost_Title = nullptr;
    TImageControl* Img_Yellow_Fon1 = nullptr;
    std::array<TImageControl*, kGhostCount + 1> Btn_Yellow{};  // Btn_Yellow[1] .. Btn_Yellow[8]
    TImageControl* Img_Fon = nullptr;

    QGroupBox* GB_1 = nullptr;
    QLabel* Lbl_Ghost_Num = nullptr;
    QLineEdit* Edit_Ghost_Num = nullptr;
    QLabel* Lbl_Ghost_Name = nullptr;
    QLineEdit* Edit_Ghost_Name = nullptr;
    QLabel* Lbl_Ghost_Foto = nullptr;
    TImageControl* Img_Ghost_Mini = nullptr;
    QLabel* Lbl_Ghost_ON = nullptr;
    TImageControl* Img_0 = nullptr;
    TImageControl* Sb_Ghost_ON = nullptr;
    TImageControl* Img_1 = nullptr;

    QGroupBox* GB_2 = nullptr;
    std::array<TImageControl*, 5> Cb_Nrav{};  // Cb_Nrav[1] .. Cb_Nrav[4]
    std::array<TClickLabel*, 5> Lbl_Nrav{};   // Lbl_Nrav[1] .. Lbl_Nrav[4]

    QGroupBox* GB_Regime = nullptr;
    QLabel* Lbl_Regime = nullptr;
    TImageControl* Img_Regime = nullptr;
    TImageControl* Scroll_Regime_Up = nullptr;
    TImageControl* Scroll_Regime_Fon = nullptr;
    TImageControl* Scroll_Regime_Down = nullptr;
    TBitmapPanel* Panel_Regime_Dop_1 = nullptr;
    QLabel* Lbl_Regime_Dop_1 = nullptr;
    QLineEdit* Edit_Regime_Dop_1 = nullptr;
    TImageControl* Sb_Regime_Dop_1_Up = nullptr;
    TImageControl* Sb_Regime_Dop_1_Down = nullptr;
    QLabel* Lbl_Regime_Dop_1a = nullptr;
    QLineEdit* Edit_Regime_Dop_1a = nullptr;
    TImageControl* Sb_Regime_Dop_1a_Up = nullptr;
    TImageControl* Sb_Regime_Dop_1a_Down = nullptr;

    QGroupBox* GB_Special = nullptr;
    QLabel* Lbl_Special = nullptr;
    TImageControl* Img_Special = nullptr;
    TImageControl* Scroll_Special_Up = nullptr;
    TImageControl* Scroll_Special_Fon = nullptr;
    TImageControl* Scroll_Special_Down = nullptr;
    TBitmapPanel* Panel_Special_Dop_1 = nullptr;
    QLineEdit* Edit_Special_Dop_1 = nullptr;
    TImageControl* Sb_Special_Dop_1_Up = nullptr;
    TImageControl* Sb_Special_Dop_1_Down = nullptr;

    TImageControl* Sb_Close = nullptr;
    QLineEdit* Edit_Focus = nullptr;
    QTimer* Timer_Work = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void BuildPassportGroup();
    void BuildTemperGroup();
    void BuildRegimeGroup();
    void BuildSpecialGroup();
    void ConnectHandlers();
    void BindSharedPictures();
    void SelectGhost(int ghost);
    void FitTitle();

    int nameLengthLimit_ = 16;
};

extern TfmGhost* fmGhost;
