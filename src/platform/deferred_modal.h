#pragma once
// A modal box or window runs an event loop of its own. Opened from inside a socket,
// listener or timer callback, that loop delivers further events (a disconnect, the
// next arrival, the next tick) while the object whose callback it is still sits
// mid-delivery below it: a socket closed and freed in there is used again when the box
// closes, and its next arrival is never announced. So those callbacks run inside a
// CallbackScope, and every modal entry point (the error box, the warning box, a
// window's modal show) first offers itself to DeferIfInsideCallback: inside a callback
// it is queued and shown after the callback has returned, one at a time.
#include <functional>

// Marks a socket, listener or timer callback while it runs.
class CallbackScope {
public:
    CallbackScope();
    ~CallbackScope();
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
};

bool InsideCallback();

// Inside a callback: queues show and returns true;
// show then runs from a queued call and must look its state up again (a QPointer or
// an id, never a raw pointer). Elsewhere returns false, and the caller shows at once.
// A peer that raises errors without end must not stack boxes without end, so only a
// few wait; the rest are dropped.
// However a show ends (its box closed by any means, or an exception out of it, which is
// reported in the error box), the next one waiting is shown.
bool DeferIfInsideCallback(std::function<void()> show);

// Shows queued and not yet begun.
int WaitingModals();
