/*
 * Runs each window's handlers through the guard and puts the window on the screen. Show runs the
 * show handler first and shows the window only if that handler did not cancel; ShowModal wraps
 * Show in a local event loop that hideEvent quits.
 */
#include "widgets/form.h"

#include "platform/deferred_modal.h"
#include "widgets/window_placement.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

QTimer* GuardedTimer(QObject* owner, int intervalMs, std::function<void()> tick)
{
    auto* timer = new QTimer(owner);
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, owner, [tick = std::move(tick)] { GuardedCallback(tick); });
    return timer;
}

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {}

TForm::~TForm() = default;

void TForm::Show()
{
    // Reset on each show, so a cancel from an earlier show does not keep this one hidden.
    showCancelled_ = false;
    if (childWindow_)
        SubFormOpen = true;
    Guarded([this] { FormShow(); });
    if (showCancelled_)
        return;
    // Where the show handler put it, as far as the screen allows.
    KeepInsideScreen(this);
    show();
    // Desktops with focus-stealing prevention (and a bare X server) do not activate a
    // new window by themselves.
    raise();
    activateWindow();
}

void TForm::ShowModal()
{
    if (modalLoop_)
        return;
    if (DeferIfInsideCallback([self = QPointer<TForm>(this)] {
            if (self)
                self->ShowModal();
        }))
        return;
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    modalLoop_ = &loop;
    QPointer<TForm> self(this);
    Show();
    // After a cancelled show the window is still hidden, so the loop is skipped and the call
    // returns at once.
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    // The window may be destroyed while the loop runs; in that case its member is not touched.
    if (self)
        modalLoop_ = nullptr;
}

void TForm::closeEvent(QCloseEvent* event)
{
    if (childWindow_)
        SubFormOpen = false;
    Guarded([this] { FormClose(); });
    event->accept();
}

void TForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (modalLoop_)
        modalLoop_->quit();
}
