/*
 * Works out, for one cursor poll, which of the web window's four image buttons lie under the
 * cursor and which picture each shows. The caller fills WebHoverInput from the live window and
 * applies the WebHoverLooks it gets back.
 */
#include "windows/web/web_hover.h"

#include "windows/main/main_layout.h"

using namespace WebHover;

WebHoverLooks WebHoverTick(const WebHoverInput& in)
{
    WebHoverLooks out;

    out.closeHover = IsHovered(in.cursor, in.window, {}, in.closeBox);
    out.closeImage = in.closeImage;
    if (in.languare == 0 || in.languare == 1) {
        const int base = in.languare == 0 ? kCloseEnglish : kCloseRussian;
        // Idle shows the base picture, hovered shows base + 1, and hovered while pressed shows
        // base + 2, so English gives 6, 7 and 8. A press with the cursor off the button still
        // shows the base.
        out.closeImage = !out.closeHover ? base : in.closePressed ? base + 2 : base + 1;
    }

    // The other three only count while the window is shown.
    out.ipUpHover = in.windowVisible && IsHovered(in.cursor, in.window, in.ipPanel, in.ipUpBox);
    out.ipUpImage = out.ipUpHover ? kIpUpHovered : kIpUpIdle;
    out.ipDownHover = in.windowVisible && IsHovered(in.cursor, in.window, in.ipPanel, in.ipDownBox);
    out.ipDownImage = out.ipDownHover ? kIpDownHovered : kIpDownIdle;

    out.connectHover = in.windowVisible && IsHovered(in.cursor, in.window, in.group, in.connectBox);
    const bool running = in.indicatorColour != kStoppedColour;
    if (out.connectHover && in.connectPressed)
        out.connectImage = running ? kStopPressed : kConnectPressed;
    else if (out.connectHover)
        out.connectImage = running ? kStopHovered : kConnectHovered;
    else
        out.connectImage = running ? kStopIdle : kConnectStopped;
    return out;
}
