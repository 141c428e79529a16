#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>

int CentredLeft(int windowWidth)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int desktopWidth = screen ? screen->virtualGeometry().width() : windowWidth;
    return CentredLeft(desktopWidth, windowWidth);
}
