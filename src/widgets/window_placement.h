#pragma once
// Horizontal centring on the whole virtual desktop, truncating toward zero.
inline int CentredLeft(int desktopWidth, int windowWidth) { return (desktopWidth - windowWidth) / 2; }

// The same against the current virtual desktop.
int CentredLeft(int windowWidth);

// The width of the whole virtual desktop (all monitors). Tests may set their own.
int VirtualDesktopWidth();
void OverrideVirtualDesktopWidth(int width);  // 0: the real one again

class QWidget;

// The child windows (ghost settings, web access, program settings) sit at the main
// window's Left + 6, Top + 55 in 790 x 520 pixels, slightly translucent (alpha 245).
void PlaceAsChildWindow(QWidget* window, const QWidget* mainWindow);
