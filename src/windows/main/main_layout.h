#pragma once
// Where the main window puts its visible buttons and ghost pictures, and the rules of its
// 100-ms cursor polling: which control is under the cursor and what each one then looks
// like. Plain data in, plain data out; the window gathers the boxes and applies the looks.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

namespace MainLayout {

inline constexpr int kGhostPictures = 4;
inline constexpr int kArrowsPerPanel = 8;

inline constexpr QSize kWindowSize{800, 600};
inline constexpr QRect kCloseBox{735, 12, 50, 50};
inline constexpr QRect kSettingBox{735, 359, 50, 50};
inline constexpr int kGhostPictureTop = 152;
inline constexpr int kGhostPictureSize = 120;
inline constexpr std::array<int, kGhostPictures> kGhostPictureLefts{45, 225, 420, 615};
// The Start control; its face (ButtonFace) is drawn over it at every tick.
inline constexpr QRect kStartBox{316, 318, 164, 50};

// Ghost picture n (1..4), and its quick panel, which lies exactly over it.
constexpr QRect GhostPictureBox(int n)
{
    return {kGhostPictureLefts[size_t(n - 1)], kGhostPictureTop, kGhostPictureSize, kGhostPictureSize};
}

// Colours (0x00BBGGRR).
inline constexpr quint32 kHoveredText = 0x0000FF;
inline constexpr quint32 kIdleArrowText = 0x521D27;  // also the "Test" labels
inline constexpr quint32 kIdleLangText = 0x000000;

// BitmapList_Btn pictures of the close and settings buttons.
inline constexpr int kCloseHovered = 6, kCloseIdle = 7;
inline constexpr int kSettingHovered = 8, kSettingIdle = 9;

}  // namespace MainLayout

// A control is under the cursor when the cursor lies strictly inside its box; the box is
// the control's place inside its panel, the panel's place in the window and the window's
// place on the screen added up. A cursor exactly on an edge is outside.
bool IsHovered(QPoint cursor, QPoint window, QPoint panel, const QRect& control);

// The Start face of BitmapList_Yellow for the language: 15/16/17 (English) or 33/34/35
// (Russian) for idle, hovered, hovered and pressed. Another language keeps `previous`.
int ChooseStartFace(qint32 languare, bool hovered, bool pressed, int previous);

// What one polling tick sees.
struct HoverInput {
    QPoint cursor;
    QPoint window;  // the main window's top-left corner on the screen
    bool windowVisible = false;
    bool subFormOpen = false;
    bool startVisible = false;
    bool presentationRunning = false;
    QRect startBox;
    qint32 languare = 0;
    bool startPressed = false;
    int startFace = 0;  // the face chosen at the previous tick
    QRect closeBox, settingBox;
    std::array<QRect, MainLayout::kGhostPictures> ghostBoxes;
    std::array<bool, MainLayout::kGhostPictures> ghostVisible{};
    std::array<QRect, MainLayout::kGhostPictures> panelBoxes;
    std::array<bool, MainLayout::kGhostPictures> panelVisible{};
    // Inside their quick panel: the "Test" label and the eight arrows in row order
    // (specialty down, up, regime down, up, temper down, up, volume down, up).
    std::array<QRect, MainLayout::kGhostPictures> testBoxes;
    std::array<std::array<QRect, MainLayout::kArrowsPerPanel>, MainLayout::kGhostPictures> arrowBoxes;
    QPoint settingPanel;  // Panel_Setting's place in the window
    QRect langBox;        // Lbl_Lang inside Panel_Setting
};

// What the window shows after the tick.
struct HoverLooks {
    bool windowButtonsVisible = false;  // Sb_Min, Sb_Help, Sb_Close, Sb_Internet
    bool setButtonPictures = false;     // only while no child window is open
    int closePicture = MainLayout::kCloseIdle;
    int settingPicture = MainLayout::kSettingIdle;
    std::array<bool, MainLayout::kGhostPictures> panelVisible{};
    bool hideStart = false;  // while the presentation runs
    bool drawStartFace = false;
    int startFace = 0;
    std::array<quint32, MainLayout::kGhostPictures> testColours{};
    std::array<std::array<quint32, MainLayout::kArrowsPerPanel>, MainLayout::kGhostPictures> arrowColours{};
    quint32 langColour = MainLayout::kIdleLangText;
    bool langHandCursor = false;
};

HoverLooks ComputeHoverLooks(const HoverInput& in);
