/*
 * Moves a borderless window with the mouse. The window system's own move is tried first. Otherwise
 * a ManualDrag child moves the window on each mouse move, then releases the mouse, removes its
 * filter and deletes itself on button release.
 */
#include "widgets/window_drag.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {
// Follows the mouse while the left button is held, then removes itself.
class ManualDrag : public QObject {
public:
    // The grip offset is kept. A press at (500, 300) on a window at (400, 250) gives (100, 50),
    // and each move puts the window at the cursor minus that offset.
    ManualDrag(QWidget* window, QPoint pressedAt) : QObject(window), window_(window), offset_(pressedAt - window->pos())
    {
        setObjectName(QStringLiteral("manualWindowDrag"));
        window->installEventFilter(this);
        // Grabbing the mouse keeps move events arriving after the cursor leaves the window.
        window->grabMouse();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        if (event->type() == QEvent::MouseMove) {
            window_->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - offset_);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            window_->releaseMouse();
            window_->removeEventFilter(this);
            deleteLater();
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    QPoint offset_;
};
}  // namespace

void BeginWindowDrag(QWidget* window, QPoint pressedAt)
{
    if (QWindow* handle = window->windowHandle(); handle && handle->startSystemMove())
        return;
    // A second press during a manual drag finds the existing child by its name and starts no
    // other.
    if (!window->findChild<QObject*>(QStringLiteral("manualWindowDrag"), Qt::FindDirectChildrenOnly))
        new ManualDrag(window, pressedAt);
}
