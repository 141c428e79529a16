/*
 * Places windows in three ways: centring against the virtual desktop width, which tests may
 * override; fixed child-window geometry beside the main window; and keeping a window inside its
 * screen's available area. KeepInsideScreen fits the frame at once and adds one ScreenKeeper child
 * per window. The keeper refits on resize, on an available-area change and on a move to another
 * screen, always through FittedTopLeft applied per axis.
 */
#include "widgets/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {
int& DesktopWidthOverride()
{
    // 0 means no override, and VirtualDesktopWidth then asks the primary screen.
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
    // Without a desktop width, the window width stands in and the result is 0. With 1920 and a
    // 790-pixel window, the left edge is 565.
    return CentredLeft(desktopWidth > 0 ? desktopWidth : windowWidth, windowWidth);
}

void PlaceAsChildWindow(QWidget* window, const QWidget* mainWindow)
{
    window->setGeometry(mainWindow->x() + 6, mainWindow->y() + 55, 790, 520);
    window->setFixedSize(790, 520);
    // Visible only under a compositing window manager; harmless elsewhere.
    window->setWindowOpacity(245.0 / 255.0);
}

namespace {
// An oversized window is centred and overhangs both sides: 800 in a 600 area at 0 starts at -100.
// Otherwise the clamp moves the window just enough: start 500 with length 300 in 0..600 becomes
// 300.
int FittedStart(int start, int length, int areaStart, int areaLength)
{
    if (length > areaLength)
        return areaStart + (areaLength - length) / 2;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

QScreen* ScreenOf(const QWidget* window)
{
    // The screen under the frame's centre is used first. When the centre lies off every screen,
    // the widget's own screen is used, then the primary one.
    if (QScreen* under = QGuiApplication::screenAt(window->frameGeometry().center()))
        return under;
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

void FitIntoScreen(QWidget* window)
{
    const QScreen* screen = ScreenOf(window);
    if (!screen)
        return;
    // move() places the frame, so the frame is what has to fit.
    const QRect frame = window->frameGeometry();
    const QPoint to = FittedTopLeft(frame, screen->availableGeometry());
    if (to != frame.topLeft())
        window->move(to);
}

// One per window: follows the window's screen and its own growth while shown.
class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QStringLiteral("ScreenKeeper"));
        window->installEventFilter(this);
        // Creating the native window here lets windowHandle below return a handle.
        window->winId();  // the native window carries the screen
        if (QWindow* handle = window->windowHandle()) {
            connect(handle, &QWindow::screenChanged, this, [this](QScreen* screen) {
                Follow(screen);
                Refit();
            });
            Follow(handle->screen());
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Resize)
            Refit();
        // Returning false lets the resize reach the window as usual.
        return false;
    }

private:
    void Follow(QScreen* screen)
    {
        // Dropping the old screen's connection first means only the current screen's area changes
        // trigger a refit.
        disconnect(areaChange_);
        if (screen)
            areaChange_ = connect(screen, &QScreen::availableGeometryChanged, this, [this] { Refit(); });
    }
    void Refit()
    {
        // Hidden windows stay where they are; KeepInsideScreen itself fits the window without this
        // check.
        if (window_->isVisible())
            FitIntoScreen(window_);
    }

    QWidget* window_;
    QMetaObject::Connection areaChange_;
};
}  // namespace

QPoint FittedTopLeft(const QRect& frame, const QRect& area)
{
    return {FittedStart(frame.x(), frame.width(), area.x(), area.width()),
            FittedStart(frame.y(), frame.height(), area.y(), area.height())};
}

void KeepInsideScreen(QWidget* window)
{
    // The object name marks the keeper, so repeated calls add no second one.
    if (!window->findChild<QObject*>(QStringLiteral("ScreenKeeper"), Qt::FindDirectChildrenOnly))
        new ScreenKeeper(window);
    FitIntoScreen(window);
}
