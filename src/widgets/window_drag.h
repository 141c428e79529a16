#pragma once
// Drag of a borderless window with the left mouse button, as a title bar would do it.
#include <QPoint>

class QWidget;

// Starts moving `window` with the mouse until the button is released. The window
// system moves it where it can; elsewhere (no window manager, offscreen) the window
// follows the mouse itself from `pressedAt` (screen coordinates).
void BeginWindowDrag(QWidget* window, QPoint pressedAt);
