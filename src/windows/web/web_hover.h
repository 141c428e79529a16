#pragma once
// The web access window's 100-ms cursor polling: which of its four image buttons lies
// under the cursor and which picture each then shows. Plain data in, plain data out.
#include "widgets/status_lights.h"

#include <QPoint>
#include <QRect>

namespace WebHover {
// BitmapList_Yellow: the close button in English and Russian, idle / hovered / pressed.
inline constexpr int kCloseEnglish = 6;
inline constexpr int kCloseRussian = 21;
// BitmapList_Btn.
inline constexpr int kIpUpIdle = 12, kIpUpHovered = 13;
inline constexpr int kIpDownIdle = 10, kIpDownHovered = 11;
// The connect button shows what a click will do: start while the listener is stopped,
// stop while it runs, each idle, hovered and pressed.
inline constexpr int kConnectPressed = 20, kConnectHovered = 21, kConnectStopped = 22;
inline constexpr int kStopPressed = 14, kStopHovered = 15, kStopIdle = 16;
}  // namespace WebHover

struct WebHoverInput {
    QPoint cursor;
    QPoint window;  // the window's top-left corner on the screen
    bool windowVisible = false;
    QRect closeBox;  // in the window
    QPoint ipPanel;  // Panel_IP's place in the window (GB_1 plus the panel)
    QRect ipUpBox;   // in Panel_IP
    QRect ipDownBox;
    QPoint group;      // GB_1's place in the window
    QRect connectBox;  // in GB_1
    qint32 languare = 0;
    bool closePressed = false;
    bool connectPressed = false;
    quint32 indicatorColour = kStoppedColour;  // Indicator_Web's brush
    // The picture shown before the tick.
    int closeImage = -1;
};

struct WebHoverLooks {
    bool closeHover = false;
    bool ipUpHover = false;
    bool ipDownHover = false;
    bool connectHover = false;
    int closeImage = -1;  // unchanged for a language other than 0 and 1
    int ipUpImage = WebHover::kIpUpIdle;
    int ipDownImage = WebHover::kIpDownIdle;
    int connectImage = WebHover::kConnectStopped;
};

WebHoverLooks WebHoverTick(const WebHoverInput& in);
