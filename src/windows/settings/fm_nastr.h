#pragma once
// The program settings window: holds the attraction settings and shows the duration on a
// four-position slider and the two actions at its end. Shown modally from the main
// window; cannot be dragged.
#include "attraction/attraction_settings.h"
#include "widgets/form.h"

class QGroupBox;
class QLineEdit;
class QTimer;
class TClickLabel;
class TGradientLabel;
class TImageControl;

class TfmNastr : public TForm {
    Q_OBJECT
public:
    TfmNastr();

    void FormCreate() override;
    void StoreSettings() override;

    AttractionSettings Settings;

    void Sb_CloseClick();
    void Timer_WorkTimer();
    void Scroll_Attraction_Time_BtnClick();
    void Cb_Attraction_Over_1Click();
    void Cb_Attraction_Over_2Click();
    void Cb_Lang_1Click();
    void Cb_Lang_2Click();
    // A click on a duration label selects that duration.
    void DurationLabelClick(qint32 attractionTime);

    void ShowAttractionTime();
    void ShowAttractionOver();

    bool ClosePressed = false;
    bool CloseHovered = false;

    TImageControl* Img_Fon = nullptr;
    TGradientLabel* Lbl_Ghost_Title = nullptr;
    QGroupBox* GB_Attraction_Time = nullptr;
    TClickLabel* Lbl_1 = nullptr;
    TClickLabel* Lbl_2 = nullptr;
    TClickLabel* Lbl_3 = nullptr;
    TClickLabel* Lbl_4 = nullptr;
    TImageControl* Scroll_Attraction_Time_Fon = nullptr;
    TImageControl* Scroll_Attraction_Time_Btn = nullptr;
    QGroupBox* GB_Attraction_Over = nullptr;
    TImageControl* Cb_Attraction_Over_1 = nullptr;
    TClickLabel* Lbl_Attraction_Over_1 = nullptr;
    TImageControl* Cb_Attraction_Over_2 = nullptr;
    TClickLabel* Lbl_Attraction_Over_2 = nullptr;
    QGroupBox* GB_Lang = nullptr;
    TImageControl* Cb_Lang_1 = nullptr;
    TClickLabel* Lbl_Lang_1 = nullptr;
    TImageControl* Cb_Lang_2 = nullptr;
    TClickLabel* Lbl_Lang_2 = nullptr;
    TClickLabel* Label1 = nullptr;
    TImageControl* Sb_Close = nullptr;
    QLineEdit* Edit_Focus = nullptr;
    QTimer* Timer_Work = nullptr;

protected:
    void FormShow() override;

private:
    void BindSharedPictures();
};

extern TfmNastr* fmNastr;
