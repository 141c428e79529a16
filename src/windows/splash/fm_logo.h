#pragma once
// The start-up splash: a 400 x 300 picture with a progress bar, shown modally once per
// run for 3.1 s. Holds the two stored preferences.
#include "widgets/bitmap_list.h"
#include "widgets/form.h"

#include <memory>

class HidDeviceController;
class QPushButton;
class QTabWidget;
class QTimer;
class TGauge;
class TImageControl;

class TfmLogo : public TForm {
    Q_OBJECT
public:
    TfmLogo();
    ~TfmLogo() override;

    void FormCreate() override;
    void StoreSettings() override;

    void Timer_WorkTimer();
    // Left button on the window or its picture: drag the window.
    void FormMouseDown(Qt::MouseButton button);
    // Mouse-down on the "loading" sign: the service gesture of the board link.
    void Img_LoadMouseDown(Qt::MouseButton button);
    void Btn_CloseClick();

    // The stored preferences: interface language (0 English, 1 Russian) and first start.
    qint32 Languare = 0;
    bool Premier = false;
    qint32 SplashTick = 0;

    TImageControl* Img_Logo = nullptr;
    TImageControl* Img_Load = nullptr;  // "loading" sign, until tick 20
    TImageControl* Img_Done = nullptr;  // "done" sign, from tick 20
    TGauge* Ind_Load = nullptr;
    // The program's one HID controller and the boards' test pages (the service view).
    std::unique_ptr<HidDeviceController> HidController;
    QTabWidget* PageControl_USB = nullptr;
    QPushButton* Btn_Close = nullptr;
    QTimer* Timer_Work = nullptr;  // 100 ms, the splash's progress

protected:
    void FormShow() override;
    void FormClose() override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TBitmapList pictures_;  // the splash picture and the two signs
};

extern TfmLogo* fmLogo;
