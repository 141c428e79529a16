#pragma once
// Where the main window keeps the controls its stored layout put below the visible
// 800 x 600 area: inside the outline, on the places its picture draws for them.
#include <QRect>
#include <array>

namespace MainPlaces {

// Small window buttons on their plate left of the moon.
inline constexpr QRect kHelp{650, 67, 22, 23};
inline constexpr QRect kInternet{676, 67, 22, 23};
inline constexpr QRect kMin{702, 67, 22, 23};

// Navigation labels on the yellow strip at the bottom: Lbl_Ghost, Lbl_Nastr,
// Lbl_WebServer, Lbl_Net, Lbl_Sound.
inline constexpr int kNavigationTop = 537;
inline constexpr std::array<int, 5> kNavigationLefts{30, 112, 210, 330, 392};

// Status lights: the attraction's beside the Start control, the web listener's after
// its label.
inline constexpr QRect kIndicatorAttraction{488, 357, 20, 20};
inline constexpr QRect kIndicatorWeb{282, 535, 20, 20};

// The presentation and sound-test buttons at the right end of the strip.
inline constexpr QRect kPresentation{572, 534, 100, 22};
inline constexpr QRect kButton1{680, 534, 100, 22};

// The plain quick panels of ghosts 5..8, side by side on the shelf under the Start control.
inline constexpr std::array<QRect, 4> kGhostPanels5To8{QRect{12, 416, 190, 100}, QRect{207, 416, 190, 100},
                                                       QRect{402, 416, 190, 100}, QRect{597, 416, 190, 100}};

}  // namespace MainPlaces
