#pragma once
// The main window's controls as its living parts (layout, hover polling, presentation)
// see them, so those parts can also run on a plain set of widgets.
#include <array>

class QImage;
class QLabel;
class QTimer;
class QWidget;
class TBitmapList;
class TImageControl;
class TStartFace;

// The controls of the main window that its layout, hover polling and presentation
// read and change.
struct MainControls {
    QWidget* window = nullptr;
    TImageControl* Sb_Close = nullptr;
    TImageControl* Sb_Setting = nullptr;
    QWidget* Sb_Min = nullptr;
    QWidget* Sb_Help = nullptr;
    QWidget* Sb_Internet = nullptr;
    QWidget* Panel_Setting = nullptr;
    QLabel* Lbl_Lang = nullptr;
    std::array<TImageControl*, 4> Img_Ghost{};
    std::array<QWidget*, 4> Panel_Ghost{};  // the quick panels of ghosts 1..4
    // Their labels the polling colours, found once by FindPanelLabels: the "Test" label
    // and the eight arrows in polling order (specialty down, up, regime down, up, ...).
    std::array<QLabel*, 4> Lbl_Test_Ghost{};
    std::array<std::array<QLabel*, 8>, 4> Arrows{};
    QWidget* Sb_Attraction_Show = nullptr;
    TStartFace* StartFace = nullptr;
    QLabel* Lbl1 = nullptr;  // the presentation's two lines
    QLabel* Lbl2 = nullptr;
    QTimer* Timer_Presentation = nullptr;
    QImage* ButtonFace = nullptr;
    const TBitmapList* BitmapList_Yellow = nullptr;
};
