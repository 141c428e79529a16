/*
 * Holds the pure rules behind the hover polling. ComputeHoverLooks turns a HoverInput snapshot
 * into HoverLooks without touching any widget. IsHovered maps a control's box to screen
 * coordinates by adding the window's and the parent panel's offsets. ChooseStartFace picks the
 * Start control's picture from the language, hover and press.
 */
#include "windows/main/main_layout.h"

using namespace MainLayout;

bool IsHovered(QPoint cursor, QPoint window, QPoint panel, const QRect& control)
{
    const int left = window.x() + panel.x() + control.x();
    const int top = window.y() + panel.y() + control.y();
    // The comparisons are strict, so border pixels do not count. With the window at (100, 50), no
    // panel and a box at x 10 with width 50, left is 110, and only cursor x 111..159 is inside.
    return left < cursor.x() && cursor.x() < left + control.width() && top < cursor.y() &&
           cursor.y() < top + control.height();
}

// Language 0 gives faces 15, 16 and 17 for idle, hovered and pressed, and language 1 gives 33, 34
// and 35. Any other language keeps the previous face. Pressed counts only while the control is
// hovered.
int ChooseStartFace(qint32 languare, bool hovered, bool pressed, int previous)
{
    int base;
    if (languare == 0)
        base = 15;
    else if (languare == 1)
        base = 33;
    else
        return previous;
    if (!hovered)
        return base;
    return pressed ? base + 2 : base + 1;
}

HoverLooks ComputeHoverLooks(const HoverInput& in)
{
    // Nothing counts as hovered while the window is not visible (before its first show,
    // in the tray); the rest of the tick still runs.
    auto hovered = [&](QPoint panel, const QRect& box) {
        return in.windowVisible && IsHovered(in.cursor, in.window, panel, box);
    };
    HoverLooks out;

    out.windowButtonsVisible = !in.subFormOpen;
    if (!in.subFormOpen) {
        out.setButtonPictures = true;
        out.closePicture = hovered({}, in.closeBox) ? kCloseHovered : kCloseIdle;
        out.settingPicture = hovered({}, in.settingBox) ? kSettingHovered : kSettingIdle;
    }

    // The panels follow the cursor only while the Start control is shown, so none opens
    // during the presentation.
    out.panelVisible = in.panelVisible;
    // While the Start control is hidden, the panels keep their current visibility.
    if (in.startVisible) {
        for (size_t i = 0; i < out.panelVisible.size(); ++i)
            out.panelVisible[i] = in.ghostVisible[i] && hovered({}, in.ghostBoxes[i]);
    }

    if (in.presentationRunning) {
        // The face is kept and drawStartFace stays false, so nothing is redrawn during the
        // presentation.
        out.hideStart = true;
        out.startFace = in.startFace;
    } else {
        const bool startHovered = hovered({}, in.startBox);
        out.startFace = ChooseStartFace(in.languare, startHovered, in.startPressed, in.startFace);
        out.drawStartFace = true;
    }

    for (size_t i = 0; i < out.panelVisible.size(); ++i) {
        // out.panelVisible is read here, so a panel hidden in this same tick gets idle colours.
        const bool shown = out.panelVisible[i];
        const QPoint panel = in.panelBoxes[i].topLeft();
        out.testColours[i] = shown && hovered(panel, in.testBoxes[i]) ? kHoveredText : kIdleArrowText;
        for (size_t a = 0; a < kArrowsPerPanel; ++a)
            out.arrowColours[i][a] = shown && hovered(panel, in.arrowBoxes[i][a]) ? kHoveredText : kIdleArrowText;
    }

    // The language label is offset by the settings panel's position, whether or not that panel is
    // shown.
    const bool langHovered = hovered(in.settingPanel, in.langBox);
    out.langColour = langHovered ? kHoveredText : kIdleLangText;
    out.langHandCursor = langHovered;
    return out;
}
