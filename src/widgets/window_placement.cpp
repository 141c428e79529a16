#include "widgets/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
int& DesktopWidthOverride()
{
    static int width = 0;
    return width;
}
}  // namespace

int VirtualDesktopWidth()
{
    if (DesktopWidthOverride() > 0)
        return DesktopWidthOverride();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry().width() : 0;
}

void OverrideVirtualDesktopWidth(int width) { DesktopWidthOverride() = width; }

int CentredLeft(int windowWidth)
{
    const int desktopWidth = VirtualDesktopWidth();
    return CentredLeft(desktopWidth > 0 ? desktopWidth : windowWidth, windowWidth);
}

void PlaceAsChildWindow(QWidget* window, const QWidget* mainWindow)
{
    window->setGeometry(mainWindow->x() + 6, mainWindow->y() + 55, 790, 520);
    window->setFixedSize(790, 520);
    // Visible only under a compositing window manager; harmless elsewhere.
    window->setWindowOpacity(245.0 / 255.0);
}
