#pragma once
// Base of the program's windows: a top-level widget with create, destroy, show and
// close handlers, shown plainly or modally. Windows are created once at start-up and
// live for the whole run; closing a window only hides it. Also the scaffold every
// window builds on: its handlers and timers run through the program's guard.
#include "platform/guard.h"

#include <QWidget>
#include <functional>

class QEventLoop;
class QTimer;

// A slot that runs a handler through the program's guard: an exception is reported in
// the error box and the window goes on. The handler is a callable or a window's method,
// which takes the signal's arguments: GuardedSlot([this] { ... }) or
// GuardedSlot(this, &TfmNet::Sb_OkClick).
template <class Handler>
auto GuardedSlot(Handler handler)
{
    return [handler] { Guarded(handler); };
}

template <class Window, class... Args>
auto GuardedSlot(Window* window, void (Window::*handler)(Args...))
{
    return [window, handler](Args... args) { Guarded([&] { (window->*handler)(args...); }); };
}

// A timer of owner, not started yet. Each tick runs through the guard as a timer
// callback, so a box it raises is shown after the tick has returned.
QTimer* GuardedTimer(QObject* owner, int intervalMs, std::function<void()> tick);

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // Run once by the program right after construction / right before destruction. The
    // destroy handler stores the window's settings unless a window says otherwise.
    virtual void FormCreate() {}
    virtual void FormDestroy() { StoreSettings(); }
    // Writes the window's settings to the store from what the window holds (never from
    // the display, which may be gone). Also run every second while the program runs; the
    // store writes only what changed.
    virtual void StoreSettings() {}

    // Runs the show handler, then shows the window.
    void Show();
    // Shows the window application-modal and returns when it is closed or hidden.
    // Timers of every window keep running meanwhile. Asked from inside a socket,
    // listener or timer callback, it is shown after that callback has returned.
    void ShowModal();
    bool IsModalShowing() const { return modalLoop_ != nullptr; }

    // A child window (ghost, program, web access or sound settings) is open: set before
    // its show handler runs and cleared before its close handler. The main window keeps
    // its buttons hidden and its cursor polling to itself meanwhile.
    static inline bool SubFormOpen = false;

protected:
    // Called by the constructor of a child window.
    void MarkAsChildWindow() { childWindow_ = true; }

    virtual void FormShow() {}
    virtual void FormClose() {}
    // Called by a show handler that finds the program ending: the window stays hidden.
    void CancelShow() { showCancelled_ = true; }

    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QEventLoop* modalLoop_ = nullptr;
    bool showCancelled_ = false;
    bool childWindow_ = false;
};
