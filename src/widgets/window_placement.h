#pragma once
#include <QPoint>
#include <QRect>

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

// Where a window whose frame is `frame` goes inside `area`: where it is if it fits,
// otherwise moved just enough to fit; centred on an axis where it is larger than the area.
QPoint FittedTopLeft(const QRect& frame, const QRect& area);

// Moves the window into the available area of its screen (the screen under its middle),
// now and again whenever it grows while shown, that area changes or the window goes to
// another screen: on a small screen every window stays reachable.
void KeepInsideScreen(QWidget* window);
