/*
 * Pairs a guarded timer with a follower that watches the window's show, hide and state-change
 * events. On each change the follower starts or stops the timer to match and runs the tick once.
 */
#include "widgets/hover_poll.h"

#include "widgets/form.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {
class VisibilityFollower : public QObject {
public:
    // Parented to the timer, which belongs to the window, so it is deleted along with them.
    VisibilityFollower(QWidget* window, QTimer* timer, std::function<void()> tick)
        : QObject(timer), window_(window), timer_(timer), tick_(std::move(tick))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
                                   event->type() == QEvent::WindowStateChange))
            // Decided after the event, on the window's state then: a show that is
            // cancelled or a minimise undone at once leaves nothing behind.
            QMetaObject::invokeMethod(this, &VisibilityFollower::Follow, Qt::QueuedConnection);
        return false;
    }

private:
    void Follow()
    {
        const bool onScreen = window_->isVisible() && !window_->isMinimized();
        // Only a change acts: a hide while the timer is already stopped, or a repeated show,
        // neither restarts the timer nor ticks.
        if (onScreen == timer_->isActive())
            return;
        if (onScreen)
            timer_->start();
        else
            timer_->stop();
        // The extra tick runs after the start or stop, so on a hide the timer is already stopped
        // when it runs.
        GuardedCallback(tick_);
    }

    QWidget* window_;
    QTimer* timer_;
    std::function<void()> tick_;
};
}  // namespace

QTimer* HoverPollTimer(QWidget* window, int intervalMs, std::function<void()> tick)
{
    QTimer* timer = GuardedTimer(window, intervalMs, tick);
    new VisibilityFollower(window, timer, std::move(tick));
    return timer;
}
