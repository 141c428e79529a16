/*
 * Places windows: centres horizontally over the primary screen's virtual desktop, and sets a child
 * window to a fixed 790 x 520 offset by (6, 55) from the main window.
 */
#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

int CentredLeft(int windowWidth)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the desktop width is taken as the window width, so the result is 0.
    const int desktopWidth = screen ? screen->virtualGeometry().width() : windowWidth;
    return CentredLeft(desktopWidth, windowWidth);
}

void PlaceAsChildWindow(QWidget* window, const QWidget* mainWindow)
{
    window->setGeometry(mainWindow->x() + 6, mainWindow->y() + 55, 790, 520);
    window->setFixedSize(790, 520);
    // Visible only under a compositing window manager; harmless elsewhere.
    window->setWindowOpacity(245.0 / 255.0);
}
